/*
 * Reuses scene objects through stacks filed by name: `Allocate` opens a stack for a template's key
 * and pops from it, and `Push` finds that stack again through the object's own name. The
 * references held belong to one scene at a time, so both call `Attach` first, which empties the
 * state when the scene changes.
 */
#include "game/foundation/MonoPool.h"

#include "engine/core/Scene.h"
#include "game/foundation/ShowChildCount.h"
#include "game/foundation/SoBase.h"

namespace game {

void MonoPool::Forget() {
    _tempHit = eng::ObjectRef();
    _pool = eng::ObjectRef();
    dict.clear();
    keyNameDic.clear();
    currentKey.clear();
    temp = eng::ObjectRef();
    newProjectile = eng::ObjectRef();
    t = eng::ObjectRef();
    _scene = nullptr;
}

void MonoPool::Attach(eng::Scene& scene) {
    if (_scene == &scene) return;
    // A different scene: everything known belongs to one that is no longer used.
    Forget();
    _scene = &scene;
    // A watch may fire after a newer scene was attached: one that captured 1 while `_attachSerial`
    // is 2 does nothing, so the newer scene's pool survives.
    const std::uint64_t serial = ++_attachSerial;
    scene.templateRoot().AddComponent<detail::SceneLifetimeWatch>([serial] {
        if (_attachSerial == serial) Forget();
    });
}

eng::Object& MonoPool::Allocate(const eng::Object& prefab, eng::Transform* father) {
    eng::Scene& scene = prefab.scene();
    Attach(scene);
    if (!_pool) {
        eng::Object& root = scene.Create("pool");
        root.AddComponent<ShowChildCount>();
        _pool = eng::ObjectRef(&root);
    }
    if (!_tempHit) _tempHit = eng::ObjectRef(&scene.Create("tempHit", &_pool->transform()));

    auto key = keyNameDic.find(prefab.id());
    // The name is fixed at the first allocation per id, so renaming the template later does not
    // split its copies over two stacks. Templates with equal names share one stack.
    if (key == keyNameDic.end()) key = keyNameDic.emplace(prefab.id(), prefab.name()).first;
    currentKey = key->second;
    if (!father) father = &_pool->transform();

    auto stack = dict.find(currentKey);
    if (stack == dict.end()) {
        // Even while empty, this entry is what makes `Push` park a copy instead of destroying it.
        dict.emplace(currentKey, std::stack<eng::ObjectRef>());
    } else {
        // Copies the scene destroyed while parked are dropped rather than handed out.
        while (!stack->second.empty()) {
            temp = stack->second.top();
            stack->second.pop();
            if (temp) return *temp;
        }
    }
    eng::Object& made = scene.Instantiate(prefab, father);
    made.SetName(currentKey);
    newProjectile = eng::ObjectRef(&made);
    return made;
}

eng::Object& MonoPool::Allocate(const eng::Object& prefab, const eng::Vec3& position,
                                const eng::Quat& quaternion, eng::Transform* father) {
    eng::Object& o = Allocate(prefab, father);
    t = eng::ObjectRef(&o);
    o.transform().SetPosition(position);
    o.transform().SetRotation(quaternion);
    return o;
}

void MonoPool::Push(eng::Object* projectile) {
    if (!projectile) return;
    Attach(projectile->scene());
    const std::string& key = projectile->name();
    projectile->transform().SetPosition(pushPos);
    auto stack = dict.find(key);
    if (stack != dict.end())
        stack->second.push(eng::ObjectRef(projectile));
    else
        projectile->scene().Destroy(*projectile);
}

void MonoPool::Clear() {
    if (_pool) _pool->scene().Destroy(*_pool);
    _pool = eng::ObjectRef();
    if (_tempHit) _tempHit->scene().Destroy(*_tempHit);
    _tempHit = eng::ObjectRef();
    // Copies still handed out are in no stack. Once `dict` is emptied, a later `Push` destroys
    // them unless their name has been allocated again.
    for (auto& [key, stack] : dict) {
        for (; !stack.empty(); stack.pop())
            if (eng::Object* o = stack.top().Get()) o->scene().Destroy(*o);
    }
    dict.clear();
    keyNameDic.clear();
}

} // namespace game
