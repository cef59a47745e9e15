#version 300 es
// A camera-facing round particle, one instance per particle.
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;

out vec2 vCorner;
out vec4 vColor;

void main() {
    vCorner = aCorner;
    vColor = aColor;
    vec3 p = aPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (0.5 * aPositionSize.w);
    gl_Position = uViewProjection * vec4(p, 1.0);
}
