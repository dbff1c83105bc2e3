#pragma once
#include <vector>

#include "engine/core/vector3.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

// A strip through its points whose width goes from startWidth at the first point to endWidth at the last;
// the material's texture runs along it (tiled by the material's mainTextureScale.x).
class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;  // points are world positions; otherwise they are local to the object
    float startWidth = 1;       // world units
    float endWidth = 1;
    Color startColor = Color::white;
    Color endColor = Color::white;

    // New points start at the origin; points beyond the count are dropped.
    void SetVertexCount(int count);
    int positionCount() const { return int(positions_.size()); }
    // An index outside the points logs an error and changes nothing.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }

    const std::vector<Vector3>& positions() const { return positions_; }
    // The points in world space, for drawing.
    std::vector<Vector3> WorldPositions() const;

    void Fields(FieldVisitor& f);

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
