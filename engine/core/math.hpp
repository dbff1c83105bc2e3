#pragma once
// Every maths type in one include.
#include "engine/core/bounds.hpp"
#include "engine/core/color.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/matrix4x4.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/random.hpp"
#include "engine/core/rect.hpp"
#include "engine/core/vector2.hpp"
#include "engine/core/vector3.hpp"
#include "engine/core/vector4.hpp"
