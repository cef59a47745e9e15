#version 300 es
precision mediump float;

in float vScreenY;
uniform vec3 uHorizon;
uniform vec3 uTop;
out vec4 fragColor;

void main() {
    fragColor = vec4(mix(uHorizon, uTop, smoothstep(0.0, 1.0, vScreenY)), 1.0);
}
