/*
 * Turns the JSON authored for an animator into a compiled AnimatorController and exposes it as the
 * "controller" property of AnimatorComponent. Reading goes from the ContentValue specialisation
 * into ReadController, which builds parameters, clips, states and transitions through nested
 * AnimList calls. Each authored object is wrapped in an AnimJsonObject that must have its members
 * read first and Finish called last. A context travels down with the JSON, so an error names the
 * member and list element it came from. Compile runs once everything is read, and the result is
 * then shared as const.
 */
#include "engine/anim/AnimContent.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentFields.h"

#include <memory>
#include <string>

namespace engine {

using ControllerRef = std::shared_ptr<const AnimatorController>;

namespace {

// Members of one authored object, each read by name; one that is not known fails the load.
class AnimJsonObject {
public:
    // Both arguments are kept by reference, so the JSON and the context must outlive this reader.
    // Here they are the parameters of the enclosing function or lambda.
    AnimJsonObject(const Json& json, const ContentReadContext& context) : _json(json), _context(context) {
        if (!json.is_object())
            context.Expected("an object", json);
    }
    template <class T>
    void Read(const char* name, T& value) {
        // A missing member leaves value as it was, so whatever the caller put there beforehand is
        // the default.
        _known.push_back(name);
        if (_json.contains(name))
            ReadContent(_json.at(name), value, _context.Member(name));
    }
    // Null means the member is absent. AnimList treats that like an empty list, so every list in a
    // controller is optional at this stage.
    const Json* Array(const char* name) {
        _known.push_back(name);
        if (!_json.contains(name))
            return nullptr;
        const Json& list = _json.at(name);
        if (!list.is_array())
            _context.Member(name).Expected("a list", list);
        return &list;
    }
    // Call this after the last Read or Array. It compares the authored keys with the names asked
    // for so far, so a member read later would be rejected as unknown. A misspelt "lenght" fails
    // here instead of silently leaving the default length.
    void Finish() const {
        for (auto it = _json.begin(); it != _json.end(); ++it)
            if (std::find(_known.begin(), _known.end(), it.key()) == _known.end())
                _context.Member(it.key()).Fail("is not a member here");
    }

private:
    const Json& _json;
    const ContentReadContext& _context;
    std::vector<std::string> _known;
};

// Names must match exactly: "bool" is refused where "Bool" is meant, with an error listing "one of
// Float, Bool, Trigger". JSON that is not a string takes the same path. Nothing is returned after
// Expected, so that call has to leave by throwing. E is spelled out at each call because it can't
// be deduced from the nested braces.
template <class E>
E AnimEnum(const Json& json, const ContentReadContext& context,
           std::initializer_list<std::pair<const char*, E>> names) {
    if (json.is_string())
        for (const auto& [name, value] : names)
            if (json.get<std::string>() == name)
                return value;
    std::string known;
    for (const auto& [name, value] : names)
        known += (known.empty() ? "" : ", ") + std::string(name);
    context.Expected("one of " + known, json);
}

// Elements are appended in authored order, and each is read with a context that carries its index.
// The context passed in must be the one object was built with, or errors would point to the wrong
// place. out is not cleared first.
template <class T, class Each>
void AnimList(AnimJsonObject& object, const char* name, const ContentReadContext& context,
              std::vector<T>& out, Each each) {
    if (const Json* list = object.Array(name))
        for (std::size_t i = 0; i < list->size(); ++i)
            out.push_back(each((*list)[i], context.Member(name).Element(i)));
}

AnimationTrack ReadTrack(const Json& json, const ContentReadContext& context) {
    AnimationTrack track;
    AnimJsonObject o(json, context);
    o.Read("path", track.path);
    // The default is set as text and goes through the same lookup as an authored name, so a track
    // without "property" animates LocalPosition.
    std::string property = "LocalPosition";
    o.Read("property", property);
    track.property = AnimEnum<AnimatedProperty>(property, context.Member("property"),
                                                {{"LocalPosition", AnimatedProperty::LocalPosition},
                                                 {"LocalEulerAngles", AnimatedProperty::LocalEulerAngles},
                                                 {"LocalScale", AnimatedProperty::LocalScale}});
    AnimList(o, "keys", context, track.keys, [](const Json& key, const ContentReadContext& at) {
        TrackKey k;
        AnimJsonObject ko(key, at);
        ko.Read("time", k.time);
        ko.Read("value", k.value);
        ko.Finish();
        return k;
    });
    // Keys must be in time order, though equal times are allowed. Times 0, 0.5, 0.5 pass, while 0,
    // 0.5, 0.4 fail at element 2. Starting at 1 lets an empty list or a single key through.
    for (std::size_t i = 1; i < track.keys.size(); ++i)
        if (track.keys[i].time < track.keys[i - 1].time)
            context.Member("keys").Element(i).Fail("comes before the key ahead of it");
    o.Finish();
    return track;
}

// The controller stays mutable while it is filled and compiled, and becomes const only when
// returned as a ControllerRef.
ControllerRef ReadController(const Json& json, const ContentReadContext& context) {
    auto controller = std::make_shared<AnimatorController>();
    AnimJsonObject o(json, context);
    o.Read("name", controller->name);
    o.Read("defaultState", controller->defaultState);
    AnimList(
        o, "parameters", context, controller->parameters, [](const Json& p, const ContentReadContext& at) {
            AnimatorParameter parameter;
            AnimJsonObject po(p, at);
            po.Read("name", parameter.name);
            std::string type = "Float";
            po.Read("type", type);
            parameter.type = AnimEnum<AnimatorParameterType>(type, at.Member("type"),
                                                             {{"Float", AnimatorParameterType::Float},
                                                              {"Bool", AnimatorParameterType::Bool},
                                                              {"Trigger", AnimatorParameterType::Trigger}});
            // Both defaults are accepted whatever the type is, so a Bool parameter may carry a
            // "defaultFloat" without failing the load.
            po.Read("defaultFloat", parameter.defaultFloat);
            po.Read("defaultBool", parameter.defaultBool);
            po.Finish();
            return parameter;
        });
    AnimList(o, "clips", context, controller->clips, [](const Json& c, const ContentReadContext& at) {
        AnimationClip clip;
        AnimJsonObject co(c, at);
        co.Read("name", clip.name);
        co.Read("length", clip.length);
        co.Read("loop", clip.loop);
        AnimList(co, "tracks", at, clip.tracks, ReadTrack);
        co.Finish();
        return clip;
    });
    // A state may name a clip, a blend list or both, as nothing at this point makes them exclude
    // each other.
    AnimList(o, "states", context, controller->states, [](const Json& s, const ContentReadContext& at) {
        AnimatorStateDef state;
        AnimJsonObject so(s, at);
        so.Read("name", state.name);
        so.Read("speed", state.speed);
        so.Read("clip", state.motion.clip);
        so.Read("blendParameter", state.motion.blendParameter);
        AnimList(so, "blend", at, state.motion.blend, [](const Json& b, const ContentReadContext& bat) {
            BlendChild child;
            AnimJsonObject bo(b, bat);
            bo.Read("threshold", child.threshold);
            bo.Read("clip", child.clip);
            bo.Finish();
            return child;
        });
        so.Finish();
        return state;
    });
    AnimList(o, "transitions", context, controller->transitions,
             [](const Json& t, const ContentReadContext& at) {
                 AnimatorTransitionDef transition;
                 AnimJsonObject to(t, at);
                 to.Read("from", transition.from);
                 to.Read("to", transition.to);
                 to.Read("duration", transition.duration);
                 to.Read("hasExitTime", transition.hasExitTime);
                 to.Read("exitTime", transition.exitTime);
                 to.Read("canTransitionToSelf", transition.canTransitionToSelf);
                 AnimList(to, "conditions", at, transition.conditions,
                          [](const Json& c, const ContentReadContext& cat) {
                              AnimatorCondition condition;
                              AnimJsonObject co(c, cat);
                              co.Read("parameter", condition.parameter);
                              // A condition without a mode is read as "If". The threshold is read
                              // for every mode, not just for Greater and Less.
                              std::string mode = "If";
                              co.Read("mode", mode);
                              condition.mode = AnimEnum<ConditionMode>(mode, cat.Member("mode"),
                                                                       {{"If", ConditionMode::If},
                                                                        {"IfNot", ConditionMode::IfNot},
                                                                        {"Greater", ConditionMode::Greater},
                                                                        {"Less", ConditionMode::Less}});
                              co.Read("threshold", condition.threshold);
                              co.Finish();
                              return condition;
                          });
                 to.Finish();
                 return transition;
             });
    // Unknown members are reported before Compile runs, so a misspelt list name is shown as such
    // and not as a definition error caused by the list being empty.
    o.Finish();
    try {
        // Compile must come after all the lists are filled. Its AnimatorDefinitionError is turned
        // into a content failure at this controller's place in the document; other exceptions pass
        // through unchanged.
        controller->Compile();
    } catch (const AnimatorDefinitionError& error) {
        context.Fail(error.what());
    }
    return controller;
}

} // namespace

// The controller is shared by every copy of the component: it is read-only once compiled.
template <>
struct ContentValue<ControllerRef> {
    static void Read(const Json& json, ControllerRef& value, const ContentReadContext& context) {
        value = ReadController(json, context);
    }
    // Only the name is written, not the states or clips, and a null reference gives a null JSON
    // value.
    static Json Write(const ControllerRef& value) { return value ? Json(value->name) : Json(); }
};

// The property goes through the component's getter and setter, so loading a controller runs
// SetController. The ContentValue specialisation has to be declared above this point, before
// anything uses it for ControllerRef.
void AnimatorComponent::Describe(ContentFields<AnimatorComponent>& fields) {
    fields.Property("controller", &AnimatorComponent::Controller, &AnimatorComponent::SetController);
}

void RegisterAnimContent(ComponentRegistry& registry) {
    registry.Register<AnimatorComponent>();
}

} // namespace engine
