#version 300 es
precision mediump float;

in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;

void main() {
    float d = length(vCorner);
    if (d > 1.0) discard;
    float shade = 1.0 - 0.35 * d;
    fragColor = vec4(vColor.rgb * shade, vColor.a * (1.0 - smoothstep(0.7, 1.0, d)));
}
