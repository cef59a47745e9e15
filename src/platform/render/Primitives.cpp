#include "platform/render/Primitives.h"

#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Slices around the axis and stacks from pole to pole (even, for the capsule's middle).
struct Tessellation {
    int slices;
    int stacks;
};

Tessellation TessellationOf(MeshDetail detail) {
    return detail == MeshDetail::Coarse ? Tessellation{10, 6} : Tessellation{20, 12};
}

class GeometryWriter {
public:
    explicit GeometryWriter(Tessellation t = TessellationOf(MeshDetail::Full)) : _slices(t.slices) {}

    std::uint32_t Add(Vector3 p, Vector3 n) {
        _g.vertices.push_back({p, n.Normalized()});
        return static_cast<std::uint32_t>(_g.vertices.size() - 1);
    }
    // Orders the corners so that the face points along its vertices' normals.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = _g.vertices;
        const Vector3 n = Vector3::Cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (n.SqrMagnitude() < 1e-12F) return;
        const Vector3 hint = v[a].normal + v[b].normal + v[c].normal;
        if (Vector3::Dot(n, hint) < 0.0F) std::swap(b, c);
        _g.indices.insert(_g.indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat face through the given corners (in order around it), facing `outward`.
    void Flat(std::initializer_list<Vector3> corners, Vector3 outward) {
        const Vector3* p = corners.begin();
        // Newell's normal stays sound when two corners coincide (the blade's tip).
        Vector3 n;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Vector3 a = p[i];
            const Vector3 b = p[(i + 1) % corners.size()];
            n += Vector3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
        }
        n = n.Normalized();
        if (Vector3::Dot(n, outward) < 0.0F) n = -n;
        const std::uint32_t first = Add(p[0], n);
        for (std::size_t i = 1; i < corners.size(); ++i) Add(p[i], n);
        for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) Triangle(first, first + i, first + i + 1);
    }
    // A ring of vertices around y at height `y`, radius `r`, with normals from `normalAt`.
    template <class NormalAt>
    std::uint32_t Ring(float y, float r, NormalAt normalAt) {
        const auto first = static_cast<std::uint32_t>(_g.vertices.size());
        for (int i = 0; i <= _slices; ++i) {
            const float a = 2.0F * kPi * static_cast<float>(i) / static_cast<float>(_slices);
            Add({std::cos(a) * r, y, std::sin(a) * r}, normalAt(a));
        }
        return first;
    }
    void Strip(std::uint32_t ringA, std::uint32_t ringB) {
        for (std::uint32_t i = 0; i < Slices(); ++i) Quad(ringA + i, ringA + i + 1, ringB + i + 1, ringB + i);
    }
    void Cap(float y, float r, float facing) {
        const std::uint32_t centre = Add({0, y, 0}, {0, facing, 0});
        const std::uint32_t ring = Ring(y, r, [&](float) { return Vector3{0, facing, 0}; });
        for (std::uint32_t i = 0; i < Slices(); ++i) Triangle(centre, ring + i, ring + i + 1);
    }
    [[nodiscard]] std::uint32_t Slices() const { return static_cast<std::uint32_t>(_slices); }
    Geometry Take() { return std::move(_g); }

private:
    Geometry _g;
    int _slices;
};

Geometry Box() {
    GeometryWriter w;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-0.5F, 0.5F}) {
            auto p = [&](float u, float v) {
                Vector3 r;
                (axis == 0 ? r.x : axis == 1 ? r.y : r.z) = s;
                (axis == 0 ? r.y : axis == 1 ? r.z : r.x) = u;
                (axis == 0 ? r.z : axis == 1 ? r.x : r.y) = v;
                return r;
            };
            Vector3 out;
            (axis == 0 ? out.x : axis == 1 ? out.y : out.z) = s;
            w.Flat({p(-0.5F, -0.5F), p(0.5F, -0.5F), p(0.5F, 0.5F), p(-0.5F, 0.5F)}, out);
        }
    }
    return w.Take();
}

// Latitude rings of a sphere of radius 0.5; rings of the upper half are lifted by `lift`
// and those of the lower half lowered by it (a capsule when lift > 0).
Geometry RoundBody(float lift, Tessellation t) {
    GeometryWriter w(t);
    const int stacks = t.stacks;
    std::uint32_t previous = 0;
    for (int s = 0; s <= stacks; ++s) {
        const float phi = kPi * static_cast<float>(s) / static_cast<float>(stacks);
        const float y = 0.5F * std::cos(phi);
        const float r = 0.5F * std::sin(phi);
        const float offset = s < stacks / 2 ? lift : -lift;
        auto normal = [&](float a) {
            return Vector3{std::cos(a) * std::sin(phi), std::cos(phi), std::sin(a) * std::sin(phi)};
        };
        if (s == stacks / 2 && lift > 0.0F) {
            const std::uint32_t upper = w.Ring(y + lift, r, normal);
            w.Strip(previous, upper);
            previous = upper;
        }
        const std::uint32_t ring = w.Ring(y + offset, r, normal);
        if (s > 0) w.Strip(previous, ring);
        previous = ring;
    }
    return w.Take();
}

Geometry Cylinder(Tessellation t) {
    GeometryWriter w(t);
    auto side = [](float a) { return Vector3{std::cos(a), 0, std::sin(a)}; };
    w.Strip(w.Ring(1.0F, 0.5F, side), w.Ring(-1.0F, 0.5F, side));
    w.Cap(1.0F, 0.5F, 1.0F);
    w.Cap(-1.0F, 0.5F, -1.0F);
    return w.Take();
}

Geometry Cone(Tessellation t) {
    GeometryWriter w(t);
    // Slant normal of a cone of height 1 and radius 0.5.
    auto side = [](float a) { return Vector3{std::cos(a), 0.5F, std::sin(a)}; };
    const std::uint32_t base = w.Ring(-0.5F, 0.5F, side);
    for (std::uint32_t i = 0; i < w.Slices(); ++i) {
        const float mid = 2.0F * kPi * (static_cast<float>(i) + 0.5F) / static_cast<float>(w.Slices());
        const std::uint32_t apex = w.Add({0, 0.5F, 0}, side(mid));
        w.Triangle(apex, base + i, base + i + 1);
    }
    w.Cap(-0.5F, 0.5F, -1.0F);
    return w.Take();
}

Geometry Wedge() {
    GeometryWriter w;
    const float h = 0.5F;
    w.Flat({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0});
    w.Flat({{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}}, {0, 0, -1});
    w.Flat({{-h, h, -h}, {h, h, -h}, {h, -h, h}, {-h, -h, h}}, {0, 1, 1});
    w.Flat({{-h, -h, -h}, {-h, h, -h}, {-h, -h, h}}, {-1, 0, 0});
    w.Flat({{h, -h, -h}, {h, h, -h}, {h, -h, h}}, {1, 0, 0});
    return w.Take();
}

// A blade with a straight spine on -x and a curved cutting edge on +x meeting in a tip at
// +z; thick along the spine, bevelled to nothing at the edge.
Geometry KnifeBlade() {
    GeometryWriter w;
    constexpr int kStations = 8;
    struct Station {
        Vector3 top, bottom, edge;
    };
    auto station = [](int i) {
        const float t = static_cast<float>(i) / kStations;
        const float z = -0.5F + t;
        const float spineX = -0.5F + 0.35F * t * t;
        const float edgeX =
            spineX + (1.0F - spineX - 0.5F) * std::sqrt(std::max(0.0F, 1.0F - t * t)) * (1.0F - 0.35F * t);
        const float half = 0.5F * (1.0F - t * t);
        return Station{{spineX, half, z}, {spineX, -half, z}, {std::max(edgeX, spineX), 0, z}};
    };
    const Station first = station(0);
    w.Flat({first.top, first.edge, first.bottom}, {0, 0, -1});
    for (int i = 0; i < kStations; ++i) {
        const Station a = station(i);
        const Station b = station(i + 1);
        w.Flat({a.top, b.top, b.edge, a.edge}, {0.3F, 1, 0});
        w.Flat({a.bottom, a.edge, b.edge, b.bottom}, {0.3F, -1, 0});
        if (i + 1 < kStations) {
            w.Flat({a.top, a.bottom, b.bottom, b.top}, {-1, 0, 0});
        } else {
            w.Flat({a.top, a.bottom, b.top}, {-1, 0, 0.3F});
        }
    }
    return w.Take();
}

std::vector<Vector2> StarOutline() {
    std::vector<Vector2> out;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? 0.5F : 0.2F;
        const float a = kPi * static_cast<float>(i) / 5.0F;
        out.push_back({r * std::sin(a), r * std::cos(a)});
    }
    return out;
}

std::vector<Vector2> TriangleOutline() {
    std::vector<Vector2> out;
    for (int i = 0; i < 3; ++i) {
        const float a = 2.0F * kPi * static_cast<float>(i) / 3.0F;
        out.push_back({0.5F * std::sin(a), 0.5F * std::cos(a)});
    }
    return out;
}

// A tile of height 1 over an outline that is star-shaped about its centre.
Geometry Prism(const std::vector<Vector2>& outline) {
    GeometryWriter w;
    const std::size_t n = outline.size();
    for (const float y : {0.5F, -0.5F}) {
        const Vector3 up{0, y > 0 ? 1.0F : -1.0F, 0};
        const std::uint32_t centre = w.Add({0, y, 0}, up);
        const std::uint32_t ring = w.Add({outline[0].x, y, outline[0].y}, up);
        for (std::size_t i = 1; i < n; ++i) w.Add({outline[i].x, y, outline[i].y}, up);
        for (std::uint32_t i = 0; i < n; ++i) {
            w.Triangle(centre, ring + i, ring + static_cast<std::uint32_t>((i + 1) % n));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = outline[i];
        const Vector2 b = outline[(i + 1) % n];
        const Vector3 out = Vector3{b.y - a.y, 0, a.x - b.x} * -1.0F;
        const Vector3 mid{(a.x + b.x) * 0.5F, 0, (a.y + b.y) * 0.5F};
        w.Flat({{a.x, 0.5F, a.y}, {b.x, 0.5F, b.y}, {b.x, -0.5F, b.y}, {a.x, -0.5F, a.y}},
               Vector3::Dot(out, mid) >= 0.0F ? out : out * -1.0F);
    }
    return w.Take();
}

}  // namespace

std::vector<Vector2> PrimitiveOutline(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return {{-0.5F, -0.5F}, {-0.5F, 0.5F}, {0.5F, 0.5F}, {0.5F, -0.5F}};
        case PrimitiveType::Cylinder: {
            std::vector<Vector2> out;
            const int slices = TessellationOf(MeshDetail::Full).slices;
            for (int i = 0; i < slices; ++i) {
                const float a = 2.0F * kPi * static_cast<float>(i) / static_cast<float>(slices);
                out.push_back({0.5F * std::sin(a), 0.5F * std::cos(a)});
            }
            return out;
        }
        case PrimitiveType::Triangle:
            return TriangleOutline();
        case PrimitiveType::Star:
            return StarOutline();
        default:
            return {};
    }
}

bool HasDetailLevels(PrimitiveType type) {
    return type == PrimitiveType::Sphere || type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder ||
           type == PrimitiveType::Cone;
}

Geometry MakePrimitive(PrimitiveType type, MeshDetail detail) {
    const Tessellation t = TessellationOf(detail);
    switch (type) {
        case PrimitiveType::Box:
            return Box();
        case PrimitiveType::Sphere:
            return RoundBody(0.0F, t);
        case PrimitiveType::Capsule:
            return RoundBody(0.5F, t);
        case PrimitiveType::Cylinder:
            return Cylinder(t);
        case PrimitiveType::Cone:
            return Cone(t);
        case PrimitiveType::Wedge:
            return Wedge();
        case PrimitiveType::KnifeBlade:
            return KnifeBlade();
        case PrimitiveType::Triangle:
            return Prism(TriangleOutline());
        case PrimitiveType::Star:
            return Prism(StarOutline());
    }
    return {};
}

}  // namespace Engine
