#pragma once
// The player loop and everything it owns: objects, scripts, coroutines, delayed calls, the engine systems.
//
// One iteration (Step), always in this order:
//  1. Time (deltaTime capped by maximumDeltaTime, scaled), Input systems, queued native messages (SendMessage).
//  2. Start for every script that has not started, in execution order.
//  3. Fixed steps from an accumulator: FixedUpdate; Physics systems (step, trigger/collision messages);
//     coroutines waiting for the fixed step.
//  4. Update; coroutines resumed on the next frame, on elapsed waits, on finished operations; due delayed calls.
//  5. Animation systems (transitions, clip time, animation events).
//  6. LateUpdate.
//  7. Render systems.
//  8. Coroutines waiting for the end of the frame.
//  9. Deferred destruction, then end-of-frame actions (a requested scene load happens here).
// Start always comes before a script's first FixedUpdate or Update, also for one created later in the frame.
// Order among scripts: execution order of the type, then creation order. Every call into a script is made
// inside an exception boundary that logs the exception and lets the frame go on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/coroutine.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/core/snapshot.hpp"
#include "engine/core/time.hpp"

namespace engine {

struct CoroutineState;

enum class Phase { Input, Physics, Animation, Render };
inline constexpr int kPhaseCount = 4;

// The persistent set: objects kept across scene loads by DontDestroyOnLoad.
inline constexpr int kPersistentScene = -1;

// An engine subsystem (physics, ...) kept by one world: made on first use, destroyed with the world after its
// objects, so it outlives every component that uses it.
class WorldSubsystem {
public:
    virtual ~WorldSubsystem() = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // One player-loop iteration with the given real frame time.
    void Step(float deltaTime);
    // Runs `frames` iterations of `deltaTime` each.
    void Run(int frames, float deltaTime);

    GameObject* CreateGameObject(std::string name);
    // Every live object in creation order, active or not.
    std::vector<GameObject*> AllObjects() const;

    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    GameObject* Find(std::string_view name) const;

    // Engine systems hook into the frame; the id removes them again.
    int AddSystem(Phase phase, std::function<void()> run);
    void RemoveSystem(int id);

    // The world's subsystem of type T, made on first use as T(World&).
    template <class T>
    T& Subsystem();

    // Runs after deferred destruction at the end of the current frame (never inside a script's call).
    void RunAtEndOfFrame(std::function<void()> action);
    // Runs on the main thread at the start of a later frame (after `frames` more frames have begun), as the
    // results of the platform's services arrive. Main thread only.
    void Dispatch(std::function<void()> action, int frames = 1);

    // While a batch is open, new components are not woken; closing it wakes them all (Awake, OnEnable) in
    // creation order. Scene loading and Instantiate use it so links can be resolved before Awake.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    int activeScene() const { return activeScene_; }
    void SetActiveScene(int scene) { activeScene_ = scene; }
    int NewSceneId() { return nextSceneId_++; }
    // Destroys at once every object of that scene (OnDisable and OnDestroy sent).
    void DestroyScene(int scene);

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendLevelWasLoaded(int level);

    // Tags and layers of the player settings.
    std::vector<std::string> tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
    std::vector<std::string> layers = std::vector<std::string>(32);

    // Called by the object model.
    void Register(Component* c);
    void Unregister(Component* c);
    void Activate(Component* c);
    void Deactivate(Component* c);  // its object went inactive: OnDisable, coroutines stopped
    void Disable(Component* c);     // switched off: OnDisable only
    void ActivationChanged(GameObject* go);
    void ScheduleDestroy(Object* object, float delay);
    void DestroyNow(Object* object);
    void MarkPersistent(GameObject* go);

    double preciseTime() const { return time_; }
    CoroutineHandle StartCoroutine(Script* owner, Coroutine coroutine);
    void StartNested(CoroutineState& parent, Coroutine child);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines(const Script* owner);

    void Invoke(Component* target, const std::string& method, float delay, float repeatRate);
    void CancelInvoke(const Component* target, const std::string* method);
    bool IsInvoking(const Component* target, const std::string* method) const;

    template <class F>
    static void Guard(F&& call) {
        try {
            call();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }

private:
    struct System {
        int id;
        Phase phase;
        std::function<void()> run;
        bool removed = false;  // removed while a pass ran: kept, unrun, until no pass runs
    };
    struct PendingDestroy {
        Ref<Object> object;
        double due;
    };
    struct PendingInvoke {
        Ref<Component> target;
        std::string method;
        double due;
        float repeatRate;
        bool cancelled = false;
    };

    void RunSystems(Phase phase);
    void SettleSystems();
    void RunPendingStarts();
    void StartPendingScripts();
    // To the scripts whose types handle frameMessage; without one, to every script.
    template <class F>
    void ForEachScript(F&& message, unsigned frameMessage = 0);
    void ResumeCoroutines(WaitKind kind);
    void ResumeAwaiting(WaitKind kind);
    void Resume(CoroutineState& state);
    void Stop(CoroutineState& state);
    void PruneCoroutines();
    void RunDispatched();
    void RunInvokes();
    void CallDueInvokes();
    void ProcessDestroys();
    void DestroyDue();
    void DestroyGameObject(GameObject* go);
    void DestroyRoots(const std::function<bool(const GameObject*)>& doomed);
    void DestroyComponent(Component* c);
    void DeleteDead();
    // In execution order: every script (no frameMessage), or those whose types handle that frame message.
    const std::vector<Script*>& SortedScripts(unsigned frameMessage);
    void SortScripts();

    // Walks over copies of the script lists. Plain pointers: nothing is deleted before the end of the frame, and
    // the walks test whether what they meet was destroyed meanwhile.
    SnapshotBuffers<Script*> scriptWalks_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Script*> scripts_;
    // Made again from scripts_ whenever that changes: all scripts, then those with FixedUpdate, Update, LateUpdate.
    std::vector<Script*> sortedScripts_[4];
    bool scriptsDirty_ = true;
    std::vector<Ref<Script>> pendingStarts_;
    std::vector<Ref<Component>> batch_;
    int batchDepth_ = 0;
    // One list per phase, in id order, left as it is while a pass runs: a system added meanwhile waits in
    // addedSystems_ and one removed is only marked, until no pass runs.
    std::vector<System> systems_[kPhaseCount];
    std::vector<System> addedSystems_;
    int systemPasses_ = 0;
    bool systemsChanged_ = false;
    int nextSystemId_ = 1;
    std::vector<std::unique_ptr<WorldSubsystem>> subsystems_;
    std::vector<std::shared_ptr<CoroutineState>> coroutines_;
    // The wait kinds (a bit each) some coroutine may be waiting on: every resume sets the bit of the wait it ends
    // on, and a pass clears its kinds' bits and sets them again for each one it leaves waiting. A pass whose
    // kinds are all clear has nothing to resume.
    unsigned awaited_ = 0;
    bool coroutineEnded_ = false;  // set wherever a coroutine is marked done or stopped; cleared by the pruning
    std::vector<PendingInvoke> invokes_;
    std::vector<PendingDestroy> destroys_;
    std::vector<PendingDestroy> dueDestroys_;  // kept, so a frame with delayed destructions waiting allocates nothing
    std::vector<std::function<void()>> endOfFrame_;
    struct Dispatched {
        std::function<void()> action;
        int frame;
    };
    std::vector<Dispatched> dispatched_;
    bool hasDead_ = false;
    long nextSerial_ = 1;
    int activeScene_ = 0;
    int nextSceneId_ = 1;
    double time_ = 0;
    double fixedTime_ = 0;
    World* previous_ = nullptr;
};

template <class T>
T& World::Subsystem() {
    for (auto& s : subsystems_)
        if (auto* t = dynamic_cast<T*>(s.get())) return *t;
    subsystems_.push_back(std::make_unique<T>(*this));
    return static_cast<T&>(*subsystems_.back());
}

template <class T>
T* World::FindObjectOfType() const {
    for (auto& go : objects_)
        if (!go->IsDestroyed() && go->activeInHierarchy())
            if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    for (auto& go : objects_)
        if (!go->IsDestroyed() && go->activeInHierarchy())
            for (T* t : go->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class T>
T* FindObjectOfType() { return World::Current().FindObjectOfType<T>(); }
template <class T>
std::vector<T*> FindObjectsOfType() { return World::Current().FindObjectsOfType<T>(); }

}  // namespace engine
