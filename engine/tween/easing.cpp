/*
 * Turns an easing name into a plain function from progress to eased progress. The curves, from
 * tweeny or written here, are wrapped by Pinned, so they run just for values strictly between 0
 * and 1. The wrappers sit in one table, built on first use and unchanged afterwards, which Find
 * searches and Resolve backs with a linear fallback.
 */
#include "engine/tween/easing.h"

#include <tweeny/easing.h>

#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {
namespace {

using tweeny::easing;

// Progress outside 0..1 is clamped, and the ends are pinned: some library curves (the
// exponential ones) stop 2^-10 short of their ends.
template <class Curve>
float Pinned(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return Curve::template run<float>(t, 0.0f, 1.0f);
}

// A springy overshoot that settles on 1: a sine whose frequency rises over the move, damped
// towards the end.
struct SpringCurve {
    template <class T>
    static T run(float t, T /*start*/, T /*end*/) {
        const float pi = std::numbers::pi_v<float>;
        // At t = 0.5 the sine is about 1 and its damping 0.22, so (0.22 + 0.5) * 1.6 gives about
        // 1.15, already past the target. Beyond t = 1 the power would have a negative base and
        // yield NaN, which Pinned prevents.
        return (std::sin(t * pi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
               (1 + 1.2f * (1 - t));
    }
};

struct LinearCurve {
    template <class T>
    static T run(float t, T /*start*/, T /*end*/) {
        return t;
    }
};

using Table = std::unordered_map<std::string, Easing::Fn>;

void AddFamily(Table& table, const std::string& family, Easing::Fn in, Easing::Fn out,
               Easing::Fn inOut) {
    for (const char* prefix : {"ease", "Ease"}) {
        // The brackets make a std::string first; two bare literals cannot be added.
        table[prefix + ("In" + family)] = in;
        table[prefix + ("Out" + family)] = out;
        table[prefix + ("InOut" + family)] = inOut;
    }
}

#define TP_FAMILY(table, name, lib)                                                         \
    AddFamily(table, name, &Pinned<easing::lib##InEasing>, &Pinned<easing::lib##OutEasing>, \
              &Pinned<easing::lib##InOutEasing>)

const Table& Curves() {
    static const Table table = [] {
        Table t;
        t["linear"] = t["Linear"] = &Pinned<LinearCurve>;
        TP_FAMILY(t, "Quad", quadratic);
        TP_FAMILY(t, "Cubic", cubic);
        TP_FAMILY(t, "Quart", quartic);
        TP_FAMILY(t, "Quint", quintic);
        TP_FAMILY(t, "Sine", sinusoidal);
        TP_FAMILY(t, "Expo", exponential);
        TP_FAMILY(t, "Circ", circular);
        TP_FAMILY(t, "Back", back);
        TP_FAMILY(t, "Elastic", elastic);
        TP_FAMILY(t, "Bounce", bounce);
        // The short name means the out variant.
        t["bounce"] = t["Bounce"] = &Pinned<easing::bounceOutEasing>;
        t["spring"] = t["Spring"] = &Pinned<SpringCurve>;
        return t;
    }();
    return table;
}

#undef TP_FAMILY

}  // namespace

Easing::Fn Easing::Find(std::string_view name) {
    const auto& table = Curves();
    // The map is keyed by std::string without a transparent hash, so the view is copied for the
    // lookup. Names are case-sensitive.
    auto it = table.find(std::string(name));
    return it == table.end() ? nullptr : it->second;
}

Easing::Fn Easing::Resolve(std::string_view name) {
    if (Fn fn = Find(name)) return fn;
    Log::Error("Unknown easing \"" + std::string(name) + "\"; using linear");
    return &Pinned<LinearCurve>;
}

}  // namespace engine
