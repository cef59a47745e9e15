#version 300 es
// One triangle covering the screen; vScreenY runs from 0 at the bottom to 1 at the top.
out float vScreenY;

void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vScreenY = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
