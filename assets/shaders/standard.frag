#version 300 es
// Soft, bright shading: wrapped diffuse from the sun, a sky/ground ambient, a highlight
// that sharpens with glossiness and, for metal, a reflection of the sky.
precision highp float;

in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vParams;  // metallic, glossiness, alpha cut-off

uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform int uLit;
uniform int uAlphaTest;
uniform int uAlphaBlend;
uniform int uPremultiply;
uniform vec2 uNearFade;  // nearer than x: not drawn; beyond y: drawn; y = 0: off

out vec4 fragColor;

// Thins out opaque surfaces close to the lens by a screen-door pattern, which needs no
// sorting and keeps depth writes.
bool NearlyGone() {
    if (uNearFade.y <= 0.0 || uAlphaBlend == 1 || uPremultiply == 1) return false;
    float keep = clamp((distance(uCameraPos, vWorld) - uNearFade.x) / max(uNearFade.y - uNearFade.x, 1e-3), 0.0, 1.0);
    float threshold = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    return keep < 1.0 && keep <= threshold;
}

void main() {
    if (NearlyGone()) discard;
    vec4 base = vColor;
    if (uAlphaTest == 1 && base.a < vParams.z) discard;
    vec3 color = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        vec3 l = -normalize(uLightDir);
        vec3 v = normalize(uCameraPos - vWorld);
        float wrap = dot(n, l) * 0.5 + 0.5;
        float diffuse = wrap * wrap;
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        float metallic = vParams.x;
        float gloss = vParams.y;
        vec3 h = normalize(l + v);
        float highlight = pow(max(dot(n, h), 0.0), exp2(gloss * 9.0 + 1.0)) * gloss;
        vec3 r = reflect(-v, n);
        vec3 sky = mix(uAmbientGround * 0.6, uSkyTop * 1.25 + vec3(0.15), smoothstep(-0.2, 0.5, r.y));
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
        vec3 diffuseColor = color * (1.0 - metallic * 0.75);
        vec3 specColor = mix(vec3(0.05), color, metallic);
        color = diffuseColor * (ambient * 0.92 + uLightColor * diffuse * 0.72) + specColor * uLightColor * highlight * 1.4 +
                specColor * sky * metallic * 0.9 + vec3(rim);
        // Over-bright light keeps the hue instead of washing towards white or yellow.
        float peak = max(color.r, max(color.g, color.b));
        if (peak > 1.0) color /= mix(1.0, peak, 0.85);
    }
    float alpha = (uAlphaBlend == 1 || uPremultiply == 1) ? base.a : 1.0;
    if (uPremultiply == 1) color *= alpha;
    fragColor = vec4(color, alpha);
}
