#pragma once
// Base of every engine object (game objects, components, assets).
//
// Platform rule: code never keeps a raw pointer to an engine object across frames. It keeps a Ref<T>,
// which compares equal to null once the object has been destroyed (or freed). Destroy() is deferred to the
// end of the frame; DestroyImmediate() acts at once.
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every Ref to it; cleared when the object dies.
struct ObjectLife {
    Object* object = nullptr;
};

enum HideFlags : int {
    HideFlagsNone = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    // The registered type name ("Door"), or the C++ name for an unregistered type.
    std::string TypeName() const;
    // "name (Type)", as objects print in the log.
    virtual std::string ToString() const;
    virtual const std::string& GetName() const;

    // True once destruction has been carried out (OnDestroy sent); Refs to it are null from then on.
    bool IsDestroyed() const { return destroyed_; }
    int hideFlags = HideFlagsNone;

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }
    // Goes up whenever an object is destroyed or freed: a holder of many Refs that drops the dead ones has
    // nothing to look for while it stands still.
    static unsigned long Deaths();

    static void Destroy(Object* object, float delay = 0);
    static void DestroyImmediate(Object* object);
    static void DontDestroyOnLoad(Object* object);

protected:
    friend class World;
    friend class GameObject;
    void MarkDestroyed();

private:
    std::shared_ptr<ObjectLife> life_;
    int instanceId_;
    bool destroyed_ = false;
};

}  // namespace engine
