/*
 * Drives a world one frame at a time: Step advances the clocks, then hands control to systems,
 * scripts, coroutines and delayed calls, and finishes with destruction. Destruction has two
 * stages: objects and components are marked at once, but their memory is freed by DeleteDead near
 * the end of the frame, so plain pointers held by a walk stay valid until then. Callbacks can
 * change nearly any list while it is being walked, so the lists are copied, swapped out, walked by
 * index up to a fixed count, or changed after the walk. Coroutines live as shared states that
 * Resume runs up to their next wait, noting the kind of wait in awaited_ so that passes with
 * nothing to do are skipped.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "engine/core/file_writer.hpp"
#include "engine/core/native_messages.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"

namespace engine {

// Shared by the world's list, the handles given to callers and a waiting parent. It outlives the
// coroutine's frame: DestroyFrame empties handle, while done and stopped can still be read. The
// parent link is weak because the parent already owns the child, and two shared links would keep
// both alive for good.
struct CoroutineState {
    Coroutine::Handle handle;
    Ref<Script> owner;
    bool done = false;
    bool stopped = false;
    // True while the coroutine's own code is on the call stack. Its frame must not be destroyed
    // then, nor resumed a second time.
    bool running = false;
    std::shared_ptr<CoroutineState> child;
    std::weak_ptr<CoroutineState> parent;  // waiting for this one to end
};

bool CoroutineHandle::IsRunning() const { return state && !state->done && !state->stopped; }

namespace {

World* current = nullptr;
// Set by Resume around each step, which is how awaiting a nested coroutine finds the state that is
// to become its parent.
thread_local CoroutineState* runningCoroutine = nullptr;

Coroutine::promise_type& PromiseOf(CoroutineState& s) { return s.handle.promise(); }

constexpr unsigned Bit(WaitKind kind) { return 1u << unsigned(kind); }

// What a pass of that kind resumes: the frame's pass after Update takes every wait that is not tied to a phase.
constexpr unsigned PassKinds(WaitKind pass) {
    if (pass == WaitKind::FixedUpdate || pass == WaitKind::EndOfFrame) return Bit(pass);
    return Bit(WaitKind::NextFrame) | Bit(WaitKind::Seconds) | Bit(WaitKind::Async) | Bit(WaitKind::Nested);
}

// Stamps the wait with the current frame, so the pass can tell a wait begun in this frame from an
// older one. Dropping the previous operation and child keeps a finished wait from holding them
// alive.
void SetWait(Coroutine::promise_type& p, WaitKind kind) {
    p.wait = kind;
    p.waitFrame = Time::frameCount;
    p.async.reset();
    p.nested.reset();
}

// A running frame is left alone; Resume calls this again once the step has returned. Emptying the
// handle makes repeated calls harmless.
void DestroyFrame(CoroutineState& s) {
    if (s.handle && !s.running) {
        s.handle.destroy();
        s.handle = {};
    }
}

}  // namespace

std::suspend_always Coroutine::promise_type::await_transform(NextFrame) {
    SetWait(*this, WaitKind::NextFrame);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForSeconds w) {
    SetWait(*this, WaitKind::Seconds);
    // Measured on the world's scaled clock: at a time scale of 0.5, a wait of 2 seconds lasts
    // about 4 real ones, and at 0 it does not end until time moves again.
    resumeAt = World::Current().preciseTime() + w.seconds;
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForFixedUpdate) {
    SetWait(*this, WaitKind::FixedUpdate);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForEndOfFrame) {
    SetWait(*this, WaitKind::EndOfFrame);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    SetWait(*this, WaitKind::Async);
    async = std::move(op);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(Coroutine child) {
    SetWait(*this, WaitKind::Nested);
    if (!runningCoroutine) throw std::logic_error("a nested coroutine can only be awaited by a running coroutine");
    World::Current().StartNested(*runningCoroutine, std::move(child));
    // StartNested has already run the child up to its first wait, or to its end. If it ended, its
    // attempt to resume the parent did nothing, as the parent is still running here; the parent
    // suspends anyway, and the next pass after Update finds the child done.
    nested = runningCoroutine->child;
    return {};
}

// Worlds stack: each remembers the one that was current before it and the destructor puts that one
// back, so they must be destroyed in reverse order of creation. The Time values are shared statics
// and start afresh with each new world.
World::World() : previous_(current) {
    current = this;
    Time::time = Time::unscaledTime = Time::deltaTime = Time::unscaledDeltaTime = Time::fixedTime = 0;
    Time::realtimeSinceStartup = 0;
    Time::timeScale = 1;
    Time::frameCount = 0;
    Time::inFixedTimeStep = false;
    layers[0] = "Default";
    layers[1] = "TransparentFX";
    layers[2] = "Ignore Raycast";
    layers[4] = "Water";
    layers[5] = "UI";
}

World::~World() {
    for (auto& s : coroutines_) {
        // Cleared so that DestroyFrame does not skip the coroutine.
        s->running = false;
        s->stopped = true;
        DestroyFrame(*s);
    }
    coroutines_.clear();
    // Runs while the world is still current and its subsystems exist, because OnDisable and
    // OnDestroy handlers may use both. The subsystems go after the objects, newest first.
    DestroyRoots([](const GameObject*) { return true; });
    objects_.clear();
    while (!subsystems_.empty()) subsystems_.pop_back();
    for (auto& list : systems_) list.clear();
    addedSystems_.clear();
    current = previous_;
}

World& World::Current() {
    if (!current) throw std::logic_error("no engine world is running");
    return *current;
}

World* World::CurrentOrNull() { return current; }

GameObject* World::CreateGameObject(std::string name) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->name = std::move(name);
    raw->serial_ = nextSerial_++;
    // DestroyScene compares this number, so an object belongs to the scene that was active when it
    // was made.
    raw->scene_ = activeScene_;
    objects_.push_back(std::move(go));
    raw->transform_ = static_cast<Transform*>(raw->Attach(std::make_unique<Transform>()));
    return raw;
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& go : objects_)
        if (!go->IsDestroyed()) out.push_back(go.get());
    return out;
}

// Returns the first match in creation order; inactive objects are passed over.
GameObject* World::Find(std::string_view name) const {
    for (auto& go : objects_)
        if (!go->IsDestroyed() && go->name == name && go->activeInHierarchy()) return go.get();
    return nullptr;
}

// While a pass of any phase runs, the new system goes to addedSystems_, since growing a list that
// RunSystems is walking could invalidate its iterators. The id returned is the one just stored.
int World::AddSystem(Phase phase, std::function<void()> run) {
    (systemPasses_ > 0 ? addedSystems_ : systems_[int(phase)]).push_back({nextSystemId_, phase, std::move(run)});
    if (systemPasses_ > 0) systemsChanged_ = true;
    return nextSystemId_++;
}

// Searches the waiting systems too, so one added and removed within the same pass never runs. An
// unknown id changes nothing.
void World::RemoveSystem(int id) {
    auto mark = [id](System& s) {
        if (s.id == id) s.removed = true;
    };
    for (auto& list : systems_) std::ranges::for_each(list, mark);
    std::ranges::for_each(addedSystems_, mark);
    systemsChanged_ = true;
    if (systemPasses_ == 0) SettleSystems();
}

// Must run when no pass is walking the lists. Ids only rise, so appending the waiting systems
// keeps each list in id order.
void World::SettleSystems() {
    for (System& s : addedSystems_) systems_[int(s.phase)].push_back(std::move(s));
    addedSystems_.clear();
    for (auto& list : systems_) std::erase_if(list, [](const System& s) { return s.removed; });
    systemsChanged_ = false;
}

// Systems may add or remove systems while they run (an animation event disables another animator): the pass
// runs the ones present when it began that are still present, and new ones wait for the next pass.
void World::RunSystems(Phase phase) {
    ++systemPasses_;
    for (System& s : systems_[int(phase)])
        if (!s.removed) Guard(s.run);
    // Passes can nest when a system steps the world itself, so the outermost one settles the
    // lists. Guard swallows exceptions, which ensures that the count comes back down.
    if (--systemPasses_ == 0 && systemsChanged_) SettleSystems();
}

void World::RunAtEndOfFrame(std::function<void()> action) { endOfFrame_.push_back(std::move(action)); }

void World::Dispatch(std::function<void()> action, int frames) {
    // A count of 0 or less is taken as 1. Queued during frame 10 with a count of 3, the action is
    // due in frame 13.
    dispatched_.push_back({std::move(action), Time::frameCount + std::max(1, frames)});
}

// ---- registration and activation ----

void World::Register(Component* c) {
    c->serial_ = nextSerial_++;
    // Looks up the dynamic type, so the component must be fully constructed by now. A type absent
    // from the registry keeps the default order and message masks.
    const TypeInfo* info = Registry::Instance().Find(std::type_index(typeid(*c)));
    if (info) c->executionOrder_ = info->executionOrder;
    if (auto* s = c->AsScript()) {
        if (info) {
            s->frameMessages_ = info->frameMessages;
            s->contactMessages_ = info->contactMessages;
        }
        scripts_.push_back(s);
        scriptsDirty_ = true;
    }
}

void World::Unregister(Component* c) {
    if (auto* s = c->AsScript()) {
        std::erase(scripts_, s);
        scriptsDirty_ = true;
    }
}

// Sends Awake once in a component's life and OnEnable each time it becomes active. During a batch
// it just queues the component, and EndBatch calls it again.
void World::Activate(Component* c) {
    if (batchDepth_ > 0) {
        batch_.emplace_back(c);
        return;
    }
    if (!c->awoken_) {
        c->awoken_ = true;
        Guard([c] { c->Awake(); });
    }
    // Checked after Awake, because Awake may have destroyed the component or switched its object
    // off.
    if (c->IsDestroyed() || !c->gameObject()->activeInHierarchy()) return;
    if (c->IsEnabledSelf() && !c->enabledCalled_) {
        // Set before the call, so a handler that leads back here does not cause a second OnEnable.
        c->enabledCalled_ = true;
        Guard([c] { c->OnEnable(); });
        // A script toggled before its Start can be queued twice; StartPendingScripts skips the
        // second entry by its started_ flag.
        if (auto* s = c->AsScript(); s && !s->started_) pendingStarts_.emplace_back(s);
    }
}

void World::Disable(Component* c) {
    // Pairs the messages: no OnDisable without an earlier OnEnable, and no second one in a row.
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    Guard([c] { c->OnDisable(); });
}

void World::Deactivate(Component* c) {
    Disable(c);
    if (auto* s = c->AsScript()) StopAllCoroutines(s);
}

// Handles the object's own components first, then goes down into the children. A child switched
// off in its own right is left out, since its effective state has not changed. Both lists are
// copied as Refs because the handlers may add or destroy components and children.
void World::ActivationChanged(GameObject* go) {
    bool active = go->activeInHierarchy();
    std::vector<Ref<Component>> components;
    for (auto& c : go->components_) components.emplace_back(c.get());
    for (auto& ref : components)
        if (Component* c = ref.Get()) active ? Activate(c) : Deactivate(c);
    std::vector<Ref<Transform>> children(go->transform()->children().begin(), go->transform()->children().end());
    for (auto& child : children)
        if (child && child->gameObject()->activeSelf_) ActivationChanged(child->gameObject());
}

// Nested batches are woken together by the outermost close. The depth is 0 by then, so components
// created inside these Awake calls wake immediately, and swapping the list out keeps a batch
// opened by a handler apart from this walk. Components on inactive objects are dropped here and
// wake when ActivationChanged reaches them.
void World::EndBatch() {
    if (--batchDepth_ > 0) return;
    std::vector<Ref<Component>> woken;
    woken.swap(batch_);
    for (auto& ref : woken)
        if (Component* c = ref.Get(); c && c->gameObject()->activeInHierarchy()) Activate(c);
}

// Marking the root is enough, as DestroyRoots tests roots alone and their children share their
// fate.
void World::MarkPersistent(GameObject* go) { go->transform()->root()->gameObject()->scene_ = kPersistentScene; }

void World::DestroyScene(int scene) {
    DestroyRoots([scene](const GameObject* go) { return go->scene_ == scene; });
}

// OnDestroy handlers may make objects; they are roots of the active scene, so they go with it too.
void World::DestroyRoots(const std::function<bool(const GameObject*)>& doomed) {
    for (bool found = true; found;) {
        found = false;
        for (GameObject* go : AllObjects())
            if (!go->IsDestroyed() && !go->transform()->parent() && doomed(go)) {
                // Frees no memory, so the remaining pointers in the AllObjects copy stay valid.
                // Another round follows whenever something was destroyed, to catch what the
                // handlers created.
                DestroyGameObject(go);
                found = true;
            }
    }
}

// ---- destruction ----

void World::ScheduleDestroy(Object* object, float delay) {
    if (auto* c = dynamic_cast<Component*>(object); c && !c->gameObject()) {
        Debug::LogWarning("Destroy of a component that belongs to no object is ignored: " + c->ToString());
        return;
    }
    // Due on the scaled clock: a delay of 2 asked for at time 5 falls due at 7. With no delay it
    // is due already and is carried out when this frame's destructions are processed.
    destroys_.push_back({Ref<Object>(object), time_ + std::max(0.0f, delay)});
}

void World::DestroyNow(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObject(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (!c->gameObject()) {
            Debug::LogWarning("Destroy of a component that belongs to no object is ignored: " + c->ToString());
        } else if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Destroying the transform component is not permitted; destroy the object instead: " +
                            c->ToString());
        } else {
            DestroyComponent(c);
        }
    } else {
        object->MarkDestroyed();
    }
}

// OnDestroy goes only to a component that had its Awake. Coroutines are stopped after it, so those
// started by the handler are stopped too. The mark comes last, and the memory is released by
// DeleteDead.
void World::DestroyComponent(Component* c) {
    if (c->IsDestroyed()) return;
    Disable(c);
    if (c->awoken_) Guard([c] { c->OnDestroy(); });
    if (auto* s = c->AsScript()) StopAllCoroutines(s);
    c->MarkDestroyed();
    Unregister(c);
    hasDead_ = true;
}

void World::DestroyGameObject(GameObject* go) {
    if (go->IsDestroyed()) return;
    std::vector<GameObject*> tree;
    auto collect = [&tree](auto& self, GameObject* g) -> void {
        tree.push_back(g);
        for (Transform* child : g->transform()->children()) self(self, child->gameObject());
    };
    // Gathers the whole tree, parents before children, before any handler can move or detach part
    // of it.
    collect(collect, go);
    // Seen as gone from here on, so the handlers below neither find it nor add to it. They may still append
    // components (refused, already dead), so the lists are walked by index.
    for (GameObject* g : tree) g->MarkDestroyed();
    // The whole tree gets its OnDisable before the first OnDestroy is sent.
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) Disable(g->components_[i].get());
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* raw = g->components_[i].get();
            if (raw->IsDestroyed()) continue;
            if (raw->awoken_) Guard([raw] { raw->OnDestroy(); });
            if (auto* s = raw->AsScript()) StopAllCoroutines(s);
            raw->MarkDestroyed();
            Unregister(raw);
        }
    // A surviving parent would otherwise keep a child pointer that DeleteDead is about to leave
    // dangling. The rest of the tree dies together and needs no detaching.
    go->transform()->DetachFromParent();
    hasDead_ = true;
}

// Small, so the frame inlines it: most frames destroy nothing.
void World::ProcessDestroys() {
    if (!destroys_.empty()) DestroyDue();
}

// The due ones leave the list before any is carried out, as a destruction may schedule others.
void World::DestroyDue() {
    std::vector<PendingDestroy>& due = dueDestroys_;
    std::erase_if(destroys_, [&](PendingDestroy& d) {
        if (d.due > time_) return false;
        due.push_back(std::move(d));
        return true;
    });
    // In the order they were scheduled. A target that has already been destroyed yields null and
    // is skipped.
    for (auto& d : due)
        if (Object* o = d.object.Get()) DestroyNow(o);
    due.clear();
}

// The point where memory is released, so no walk holding plain pointers may be under way. The flag
// is cleared first, so a death marked during the deletion is picked up by the next call.
void World::DeleteDead() {
    if (!hasDead_) return;
    hasDead_ = false;
    for (auto& go : objects_)
        if (!go->IsDestroyed())
            std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return c->IsDestroyed(); });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go->IsDestroyed(); });
}

// ---- the frame ----

void World::SortScripts() {
    std::vector<Script*>& all = sortedScripts_[0];
    all = scripts_;
    std::stable_sort(all.begin(), all.end(), [](const Script* a, const Script* b) {
        if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
        return a->serial_ < b->serial_;
    });
    // Filtering the sorted list keeps its order. Each mask is a single bit whose position picks
    // the slot, with slot 0 kept for all scripts: a mask of 4 has its bit at position 2 and lands
    // in slot 3.
    for (unsigned message : {kFixedUpdate, kUpdate, kLateUpdate}) {
        std::vector<Script*>& handling = sortedScripts_[1 + std::countr_zero(message)];
        handling.clear();
        for (Script* s : all)
            if (s->frameMessages_ & message) handling.push_back(s);
    }
    scriptsDirty_ = false;
}

// Small, so the walks inline it: the lists are made again only after scripts came or went.
const std::vector<Script*>& World::SortedScripts(unsigned frameMessage) {
    if (scriptsDirty_) SortScripts();
    // Zero needs its own case: countr_zero(0) gives 32, far past the four lists.
    return sortedScripts_[frameMessage ? 1 + std::countr_zero(frameMessage) : 0];
}

template <class F>
void World::ForEachScript(F&& message, unsigned frameMessage) {
    const std::vector<Script*>& sorted = SortedScripts(frameMessage);
    if (sorted.empty()) return;
    // A copy: scripts made or destroyed by a message must not disturb this walk.
    SnapshotBuffers<Script*>::Snapshot scripts(scriptWalks_);
    scripts.items().assign(sorted.begin(), sorted.end());
    // Tested at each script's turn, so one disabled or destroyed by an earlier script in the same
    // walk is skipped, as is one whose Start has not run.
    for (Script* s : scripts.items())
        if (!s->IsDestroyed() && s->started_ && s->isActiveAndEnabled()) Guard([&] { message(s); });
}

// Small, so the frame's four calls inline it: most frames start nothing.
void World::RunPendingStarts() {
    if (!pendingStarts_.empty()) StartPendingScripts();
}

// Repeats until the queue stays empty, so scripts activated by another script's Start get their
// own Start within the same call.
void World::StartPendingScripts() {
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Script>> starting;
        starting.swap(pendingStarts_);
        std::stable_sort(starting.begin(), starting.end(), [](const Ref<Script>& a, const Ref<Script>& b) {
            // Puts dead references before live ones, giving a consistent order without
            // dereferencing them.
            if (!a || !b) return bool(b);
            if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
            return a->serial_ < b->serial_;
        });
        for (auto& ref : starting) {
            Script* s = ref.Get();
            // A disabled script is dropped here rather than kept; Activate queues it again when it
            // is next enabled.
            if (!s || s->started_ || !s->isActiveAndEnabled()) continue;
            // Set before the call, so a Start that throws is not tried again.
            s->started_ = true;
            Guard([s] { s->Start(); });
        }
    }
}

void World::RunDispatched() {
    std::vector<Dispatched> due;
    // Due actions are moved out in queue order before any runs, since an action may call Dispatch
    // and grow the list.
    std::erase_if(dispatched_, [&due](Dispatched& d) {
        if (d.frame > Time::frameCount) return false;
        due.push_back(std::move(d));
        return true;
    });
    for (auto& d : due) Guard(d.action);
}

void World::Step(float deltaTime) {
    // 1. time, input, native messages
    float dt = std::max(0.0f, deltaTime);
    Time::unscaledDeltaTime = dt;
    // The cap applies before the scale: with a cap of 0.1 and a scale of 2, a frame of 0.5 seconds
    // advances the game by 0.2.
    Time::deltaTime = std::min(dt, Time::maximumDeltaTime) * Time::timeScale;
    // Accumulated as a double; the float in Time is a rounded copy, so small steps are not lost in
    // long sessions.
    time_ += Time::deltaTime;
    Time::time = float(time_);
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup += dt;
    RunSystems(Phase::Input);
    NativeMessages::Deliver();
    if (!dispatched_.empty()) RunDispatched();

    // 2. start
    RunPendingStarts();

    // 3. fixed steps
    float frameDelta = Time::deltaTime;
    const double step = Time::fixedDeltaTime;
    // Runs as many whole steps as the clock has gained and carries the rest over: with a step of
    // 0.02 and frames of 0.05, the first frame runs 2 and the second 3. The 1e-9 keeps rounding
    // from postponing a step that is just due, and the test on step prevents an endless loop at 0.
    while (step > 0 && fixedTime_ + step <= time_ + 1e-9) {
        fixedTime_ += step;
        Time::inFixedTimeStep = true;
        // Inside a fixed step, code reading time and deltaTime sees the fixed clock and the step
        // length. Both are put back after the loop, or Update would work with the fixed values.
        Time::fixedTime = Time::time = float(fixedTime_);
        Time::deltaTime = float(step);
        // Scripts created by the previous step get their Start before their first FixedUpdate.
        RunPendingStarts();
        ForEachScript([](Script* s) { s->FixedUpdate(); }, kFixedUpdate);
        RunSystems(Phase::Physics);
        ResumeCoroutines(WaitKind::FixedUpdate);
        Time::inFixedTimeStep = false;
    }
    Time::time = float(time_);
    Time::deltaTime = frameDelta;

    // 4. update, coroutines, delayed calls
    RunPendingStarts();
    ForEachScript([](Script* s) { s->Update(); }, kUpdate);
    ResumeCoroutines(WaitKind::NextFrame);
    RunInvokes();

    // 5. animation
    RunSystems(Phase::Animation);

    // 6. late update
    RunPendingStarts();
    ForEachScript([](Script* s) { s->LateUpdate(); }, kLateUpdate);

    // 7. drawing
    RunSystems(Phase::Render);

    // 8. end of frame
    ResumeCoroutines(WaitKind::EndOfFrame);

    // 9. destruction, then what had to wait for the frame to end
    ProcessDestroys();
    DeleteDead();
    // An action may queue further actions or destroy objects, so each round runs a swapped-out
    // list and then clears away the dead before the next begins.
    while (!endOfFrame_.empty()) {
        std::vector<std::function<void()>> actions;
        actions.swap(endOfFrame_);
        for (auto& action : actions) Guard(action);
        ProcessDestroys();
        DeleteDead();
    }
    PruneCoroutines();
    FileWriter::EndOfFrame();
    // Raised last, so everything queued or awaited above carries this frame's number.
    ++Time::frameCount;
}

void World::Run(int frames, float deltaTime) {
    for (int i = 0; i < frames; ++i) Step(deltaTime);
}

// Names no frame message, so it reaches every started, active script whatever its type handles.
void World::SendApplicationPause(bool paused) {
    ForEachScript([paused](Script* s) { s->OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused) {
    ForEachScript([focused](Script* s) { s->OnApplicationFocus(focused); });
}

void World::SendLevelWasLoaded(int level) {
    ForEachScript([level](Script* s) { s->OnLevelWasLoaded(level); });
}

// ---- coroutines ----

CoroutineHandle World::StartCoroutine(Script* owner, Coroutine coroutine) {
    auto state = std::make_shared<CoroutineState>();
    state->handle = coroutine.Release();
    state->owner = owner;
    if (!state->handle) return {};
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object is inactive: " +
                        (owner ? owner->ToString() : std::string("null")));
        // The caller still gets a handle, whose IsRunning is false.
        state->stopped = true;
        DestroyFrame(*state);
        return {state};
    }
    // Listed before its first step, because StartNested looks the parent up in this list. That
    // step runs right here, so the code up to the first wait has executed when StartCoroutine
    // returns.
    coroutines_.push_back(state);
    Resume(*state);
    return {state};
}

void World::StartNested(CoroutineState& parent, Coroutine child) {
    auto state = std::make_shared<CoroutineState>();
    state->handle = child.Release();
    // Sharing the owner means that stopping the script's coroutines stops the nested ones as well.
    state->owner = parent.owner;
    parent.child = state;
    // The parent comes as a plain reference, so the list is searched for the shared pointer that
    // the weak link needs.
    for (auto& s : coroutines_)
        if (s.get() == &parent) state->parent = s;
    if (!state->handle) {
        // An empty child counts as finished, or the parent would wait for it forever.
        state->done = true;
        return;
    }
    coroutines_.push_back(state);
    Resume(*state);
}

void World::Resume(CoroutineState& s) {
    // The running test also stops a child that ends during its parent's step from re-entering that
    // parent.
    if (s.done || s.stopped || s.running || !s.handle) return;
    Script* owner = s.owner.Get();
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
        Stop(s);
        return;
    }
    // Steps nest when one coroutine starts another, so the outer one is put back afterwards.
    CoroutineState* outer = runningCoroutine;
    runningCoroutine = &s;
    s.running = true;
    s.handle.resume();
    s.running = false;
    runningCoroutine = outer;
    if (s.handle.done()) {
        s.done = true;
        coroutineEnded_ = true;
        // An uncaught exception ends the coroutine like a normal return, and a waiting parent
        // still goes on.
        if (auto error = s.handle.promise().error) Debug::LogException(error);
    } else {
        awaited_ |= Bit(PromiseOf(s).wait);
    }
    if (s.done || s.stopped) {
        // Covers a coroutine that was stopped during its own step, when Stop had to leave the
        // frame alone.
        DestroyFrame(s);
        // A parent awaiting this coroutine goes on in the same pass, as if the child's end were its own step.
        // The child's step may have stopped the parent, whose frame is then gone.
        if (auto parent = s.parent.lock(); parent && parent->handle && PromiseOf(*parent).wait == WaitKind::Nested)
            Resume(*parent);
    }
}

// Coroutines started by a resumed one are appended and wait for the next pass; none leaves the list before
// the frame's end (PruneCoroutines), so the ones present when the pass began keep their places.
// Small, so the frame's passes inline it: most find none of their kinds awaited.
void World::ResumeCoroutines(WaitKind kind) {
    if (awaited_ & PassKinds(kind)) ResumeAwaiting(kind);
}

void World::ResumeAwaiting(WaitKind kind) {
    // Cleared first, then rebuilt: Resume sets the bit of each new wait, and the loop sets it
    // again for those that are not ready.
    awaited_ &= ~PassKinds(kind);
    const size_t present = coroutines_.size();
    // Walked by index because a resumed coroutine may append to the list and move its storage; the
    // states themselves stay where they are.
    for (size_t i = 0; i < present; ++i) {
        CoroutineState* s = coroutines_[i].get();
        if (s->done || s->stopped || s->running || !s->handle) continue;
        auto& p = PromiseOf(*s);
        // A wait begun in frame 7 can end in frame 8 at the earliest, so a coroutine that awaits
        // NextFrame in a loop advances once per frame.
        bool laterFrame = p.waitFrame < Time::frameCount;
        bool ready = false;
        if (kind == WaitKind::FixedUpdate || kind == WaitKind::EndOfFrame) {
            // No frame test here: a coroutine waiting for the fixed step can be resumed several
            // times in a frame, once per step.
            ready = p.wait == kind;
        } else {
            switch (p.wait) {
                case WaitKind::NextFrame: ready = laterFrame; break;
                case WaitKind::Seconds: ready = laterFrame && time_ >= p.resumeAt; break;
                case WaitKind::Async: ready = laterFrame && (!p.async || p.async->isDone); break;
                case WaitKind::Nested: ready = !p.nested || p.nested->done || p.nested->stopped; break;
                default: break;
            }
        }
        if (ready)
            Resume(*s);
        else
            awaited_ |= Bit(p.wait);
    }
}

void World::PruneCoroutines() {
    if (!coroutineEnded_) return;
    coroutineEnded_ = false;
    std::erase_if(coroutines_, [this](const std::shared_ptr<CoroutineState>& s) {
        if (!(s->done || s->stopped)) return false;
        if (s->running) {
            coroutineEnded_ = true;  // pruned once it has returned
            return false;
        }
        DestroyFrame(*s);
        return true;
    });
}

// A listed coroutine stopped: its frame goes now, its entry with the next pruning.
void World::Stop(CoroutineState& s) {
    s.stopped = true;
    coroutineEnded_ = true;
    DestroyFrame(s);
}

void World::StopCoroutine(const CoroutineHandle& handle) {
    // Follows the chain down to the children being awaited, not up: a parent waiting for the
    // stopped coroutine treats it as ended and carries on.
    for (CoroutineState* s = handle.state.get(); s; s = s->child.get()) Stop(*s);
}

// Also sweeps up coroutines whose owner is already gone. Stop leaves the entries in the list, so
// the walk is not disturbed.
void World::StopAllCoroutines(const Script* owner) {
    for (auto& s : coroutines_)
        if (s->owner.Get() == owner || !s->owner) Stop(*s);
}

// ---- delayed calls ----

void World::Invoke(Component* target, const std::string& method, float delay, float repeatRate) {
    invokes_.push_back({Ref<Component>(target), method, time_ + std::max(0.0f, delay), repeatRate});
}

// Marks rather than erases, since an invoked method may call this while CallDueInvokes walks the
// list. A null method matches every call on the target.
void World::CancelInvoke(const Component* target, const std::string* method) {
    for (auto& i : invokes_)
        if (i.target.Get() == target && (!method || i.method == *method)) i.cancelled = true;
}

bool World::IsInvoking(const Component* target, const std::string* method) const {
    for (auto& i : invokes_)
        if (!i.cancelled && i.target.Get() == target && (!method || i.method == *method)) return true;
    return false;
}

// Small, so the frame inlines it: most frames have no delayed call waiting.
void World::RunInvokes() {
    if (!invokes_.empty()) CallDueInvokes();
}

void World::CallDueInvokes() {
    // Calls added by the invoked methods lie beyond this count and wait for a later frame, even
    // with no delay.
    size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled) continue;
        Component* target = invokes_[i].target.Get();
        if (!target) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (time_ < invokes_[i].due) continue;
        // Copied, because the method may call Invoke and move the list's storage while the name is
        // still in use.
        std::string method = invokes_[i].method;
        // Advances from the due time rather than from now, so repeats do not drift. Due at 1.0
        // with a rate of 0.5 and a clock at 1.7, it is called once and is next due at 1.5,
        // catching up by one call per frame. A single call is marked before it runs, so IsInvoking
        // no longer counts it inside the method.
        if (invokes_[i].repeatRate > 0)
            invokes_[i].due += invokes_[i].repeatRate;
        else
            invokes_[i].cancelled = true;
        Guard([&] {
            if (!CallMethod(*target, method))
                Debug::LogError("Trying to Invoke method: " + target->TypeName() + "." + method + " couldn't be called.");
        });
    }
    // Erased after the walk, so the indices above stay true.
    std::erase_if(invokes_, [](const PendingInvoke& i) { return i.cancelled; });
}

}  // namespace engine
