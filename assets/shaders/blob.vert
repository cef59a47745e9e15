#version 300 es
// A round shadow lying flat on the ground, one instance per shadow.
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreRadius;
layout(location = 2) in float aStrength;

uniform mat4 uViewProjection;

out vec2 vCorner;
out float vStrength;

void main() {
    vCorner = aCorner;
    vStrength = aStrength;
    vec3 p = aCentreRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aCentreRadius.w;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
