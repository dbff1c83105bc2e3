/*
 * Gives UI tests a small world in which touches are played frame by frame and their effects can be
 * read back. Tests place graphics with Add or Place, play touches through Tap or through input and
 * Step, and may read what PointerRecorder objects wrote with TakeLog. Screen size, stderr output,
 * the installed input and the recorder's log are global, so the constructor sets them up and the
 * destructor puts all but the log back.
 */
#pragma once
// An 800x600 screen with scripted touches, an event system and a pixel-unit screen-space canvas, plus helpers
// that place elements by their screen rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"

namespace test {

// Writes every pointer event it gets into a shared log as "object.Event".
class PointerRecorder : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    // One log for all recorders, which keeps events of different objects in the order they came.
    // It lives as long as the process, so the fixture empties it before each test.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    void Note(const char* what) { Log().push_back(gameObject()->name + "." + what); }
    void OnPointerDown(engine::PointerEventData&) override { Note("Down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("Up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("Click"); }
    void OnPointerEnter(engine::PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note("Exit"); }
    void OnBeginDrag(engine::PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(engine::PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Note("EndDrag"); }
};

class UITest : public ::testing::Test {
protected:
    UITest() {
        // The size has to be set before the canvas is made, because MakeCanvas fits it to the
        // screen.
        engine::Screen::width = 800;
        engine::Screen::height = 600;
        engine::Debug::SetStderrEnabled(false);
        engine::InstallInput(world, input);
        eventSystem = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = MakeCanvas("canvas", 0);
        PointerRecorder::Log().clear();
    }
    // The body runs before the members are destroyed, so Input is reset while the scripted input
    // and the world still exist.
    ~UITest() override {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::Debug::SetStderrEnabled(true);
        engine::Input::Reset();
    }

    engine::Canvas* MakeCanvas(const char* name, int sortingOrder) {
        auto* c = engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        c->FitToScreen();
        return c;
    }

    // A rect placed by its screen rectangle on a screen-space canvas (left, bottom, width, height in pixels),
    // or by its rectangle inside the parent's lower-left corner.
    static engine::RectTransform* Place(const std::string& name, engine::Transform* parent, engine::Rect r) {
        auto* rt = engine::GameObject::Create(name)->AddComponent<engine::RectTransform>();
        rt->SetParent(parent, false);
        // With both anchors and the pivot at the lower-left corner, the size delta is the plain
        // size and the anchored position the plain offset from the parent's corner. Rect(25, 25,
        // 50, 50) therefore spans 25 to 75 on both axes.
        rt->SetAnchorMin(engine::Vector2::zero);
        rt->SetAnchorMax(engine::Vector2::zero);
        rt->SetPivot(engine::Vector2::zero);
        rt->SetSizeDelta(r.size());
        rt->SetAnchoredPosition(r.position());
        return rt;
    }
    // Place makes a bare rect; this one also gets a Graphic, so a touch can hit it.
    static engine::Graphic* Add(const std::string& name, engine::Transform* parent, engine::Rect r) {
        return Place(name, parent, r)->gameObject()->AddComponent<engine::Graphic>();
    }

    void Step() { world.Step(0.02f); }
    // Press and release each get their own frame, since the world polls the input once a step and
    // would otherwise miss the press.
    void Tap(engine::Vector2 at, int finger = 0) {
        input.Press(finger, at);
        Step();
        input.Release(finger);
        Step();
    }
    // Hands over a copy and empties the log, so the next call returns just what came after this
    // one.
    static std::vector<std::string> TakeLog() {
        auto log = PointerRecorder::Log();
        PointerRecorder::Log().clear();
        return log;
    }

    engine::ScriptedInput input;  // outlives the world, which polls it
    engine::World world;
    engine::EventSystem* eventSystem = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace test
