#version 300 es
precision mediump float;

// Colours arrive premultiplied; texture coordinates in texels.
in vec2 vUv;
in vec4 vColor;
in vec4 vOutlineColor;
flat in float vMode;
in float vOutline;
uniform sampler2D uPictures;
uniform sampler2D uGlyphs;
out vec4 fragColor;

void main() {
    if (vMode < 0.5) {
        vec2 size = vec2(textureSize(uPictures, 0));
        fragColor = texture(uPictures, vUv / size) * vColor;
        return;
    }
    vec2 size = vec2(textureSize(uGlyphs, 0));
    float d = texture(uGlyphs, vUv / size).r;
    float w = max(fwidth(d) * 0.75, 0.004);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    if (vOutline <= 0.0) {
        fragColor = vColor * fill;
        return;
    }
    float edge = 0.5 - vOutline;
    float outer = smoothstep(edge - w, edge + w, d);
    fragColor = mix(vOutlineColor * outer, vColor, fill);
}
