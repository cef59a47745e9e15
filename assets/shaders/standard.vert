#version 300 es
// Instanced mesh parts: the model matrix (three rows), normal matrix, colour and
// surface parameters come per instance.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec3 aNormal0;
layout(location = 6) in vec3 aNormal1;
layout(location = 7) in vec3 aNormal2;
layout(location = 8) in vec4 aColor;
layout(location = 9) in vec3 aParams;

uniform mat4 uViewProjection;

out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vParams;

void main() {
    vec4 p = vec4(aPosition, 1.0);
    vWorld = vec3(dot(aModel0, p), dot(aModel1, p), dot(aModel2, p));
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
