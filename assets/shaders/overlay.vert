#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutlineColor;
layout(location = 4) in vec2 aMode;

uniform vec2 uScreen;

out vec2 vUv;
out vec4 vColor;
out vec4 vOutlineColor;
flat out float vMode;
out float vOutline;

void main() {
    vUv = aUv;
    vColor = aColor;
    vOutlineColor = aOutlineColor;
    vMode = aMode.x;
    vOutline = aMode.y;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
