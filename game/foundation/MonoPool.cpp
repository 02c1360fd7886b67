#include "game/foundation/MonoPool.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/foundation/RunState.h"
#include "game/foundation/ShowChildCount.h"

namespace game {

MonoPool::State& MonoPool::StateOf(eng::Scene& scene) {
    return scene.runtime().Owned<State>();
}

eng::Object* MonoPool::pool() {
    const State* state = FindRunState<State>();
    return state ? state->_pool.Get() : nullptr;
}

eng::Object& MonoPool::Allocate(const eng::Object& prefab, eng::Transform* father) {
    eng::Scene& scene = prefab.scene();
    State& s = StateOf(scene);
    if (!s._pool) {
        eng::Object& root = scene.Create("pool");
        root.AddComponent<ShowChildCount>();
        s._pool = eng::ObjectRef(&root);
    }
    if (!s._tempHit) s._tempHit = eng::ObjectRef(&scene.Create("tempHit", &s._pool->transform()));

    auto key = s.keyNameDic.find(prefab.id());
    if (key == s.keyNameDic.end()) key = s.keyNameDic.emplace(prefab.id(), prefab.name()).first;
    const std::string& currentKey = key->second;
    if (!father) father = &s._pool->transform();

    auto stack = s.dict.find(currentKey);
    if (stack == s.dict.end()) {
        s.dict.emplace(currentKey, std::stack<eng::ObjectRef>());
    } else {
        // Copies the scene destroyed while parked are dropped rather than handed out.
        while (!stack->second.empty()) {
            const eng::ObjectRef parked = stack->second.top();
            stack->second.pop();
            if (parked) return *parked;
        }
    }
    eng::Object& made = scene.Instantiate(prefab, father);
    made.SetName(currentKey);
    return made;
}

eng::Object& MonoPool::Allocate(const eng::Object& prefab, const eng::Vec3& position,
                                const eng::Quat& quaternion, eng::Transform* father) {
    eng::Object& o = Allocate(prefab, father);
    o.transform().SetPosition(position);
    o.transform().SetRotation(quaternion);
    return o;
}

void MonoPool::Push(eng::Object* projectile) {
    if (!projectile) return;
    State& s = StateOf(projectile->scene());
    const std::string& key = projectile->name();
    projectile->transform().SetPosition(pushPos);
    auto stack = s.dict.find(key);
    if (stack != s.dict.end())
        stack->second.push(eng::ObjectRef(projectile));
    else
        projectile->scene().Destroy(*projectile);
}

void MonoPool::Clear() {
    State* s = FindRunState<State>();
    if (!s) return;
    if (s->_pool) s->_pool->scene().Destroy(*s->_pool);
    s->_pool = eng::ObjectRef();
    if (s->_tempHit) s->_tempHit->scene().Destroy(*s->_tempHit);
    s->_tempHit = eng::ObjectRef();
    for (auto& [key, stack] : s->dict) {
        for (; !stack.empty(); stack.pop())
            if (eng::Object* o = stack.top().Get()) o->scene().Destroy(*o);
    }
    s->dict.clear();
    s->keyNameDic.clear();
}

} // namespace game
