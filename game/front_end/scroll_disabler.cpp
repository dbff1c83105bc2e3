/*
 * Keeps a pinch from scrolling the view: Start records the ScrollRect's two axis flags and
 * subscribes to the hub, MultiTouch then clears both flags and TouchEnded writes the recorded
 * values back.
 */
#include "game/front_end/scroll_disabler.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"

namespace game {

AMBRIX_COMPONENT(ScrollDisabler);

using Action = NotificationManager::NotificationAction;

void ScrollDisabler::Start() {
    scrollRect = GetComponent<engine::ScrollRect>();
    if (!scrollRect) return engine::Debug::LogError(ToString() + ": no ScrollRect on this object");
    // Recorded here and not in DisableScroll, because a second MultiTouch before the touch ends
    // would record the axes as already off and RestoreScroll would leave them off.
    savedHorizontal = scrollRect->horizontal;
    savedVertical = scrollRect->vertical;
    NotificationManager* hub = GameManager::GetNotificationManager();
    if (!hub) return engine::Debug::LogError(ToString() + ": no hub object; the scroll view stays as it is");
    hub->AddListener(NotificationsKeyProvider::MultiTouch, Action::Of(this, &ScrollDisabler::DisableScroll));
    hub->AddListener(NotificationsKeyProvider::TouchEnded, Action::Of(this, &ScrollDisabler::RestoreScroll));
}

void ScrollDisabler::DisableScroll(engine::Component*) {
    if (!scrollRect) return;
    scrollRect->horizontal = false;
    scrollRect->vertical = false;
}

// Does not check whether DisableScroll ran: without it the start values are simply written again,
// which also undoes a change made to the axes since.
void ScrollDisabler::RestoreScroll(engine::Component*) {
    if (!scrollRect) return;
    scrollRect->horizontal = savedHorizontal;
    scrollRect->vertical = savedVertical;
}

void ScrollDisabler::Fields(engine::FieldVisitor& f) {
    f("scrollRect", scrollRect);
    f("savedHorizontal", savedHorizontal);
    f("savedVertical", savedVertical);
}

void ScrollDisabler::Methods(engine::MethodTable<ScrollDisabler>& m) {
    m("DisableScroll", &ScrollDisabler::DisableScroll);
    m("RestoreScroll", &ScrollDisabler::RestoreScroll);
}

}  // namespace game
