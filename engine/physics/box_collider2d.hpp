#pragma once
#include "engine/physics/collider2d.hpp"

namespace engine {

// A rectangle of `size` centred on the offset, in the object's local space.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }  // m before scaling
    void SetSize(Vector2 size);

    void Fields(FieldVisitor& f);

protected:
    void BuildShapes(const Affine2& toBody, const ShapeSink& add) const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
