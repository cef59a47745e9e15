#version 300 es
precision mediump float;

in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;

void main() {
    float coverage = texture(uAtlas, vUv).r;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
