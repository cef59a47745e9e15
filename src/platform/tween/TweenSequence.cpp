#include <algorithm>
#include <cmath>

#include "platform/tween/TweenSystem.h"

namespace Engine {
namespace {
constexpr double kSlack = 1e-5;  // as in TweenSystem.cpp
}  // namespace

void TweenSystem::Place(Data& seq, const Tween& child, double at) {
    Data* c = child.Data();
    if (seq.kind != detail::TweenKind::Sequence || seq.started || c == nullptr || c == &seq || c->nested ||
        c->started) {
        return;
    }
    if (c->loops < 0) c->loops = 1;  // an endless tween would never let the sequence go on
    c->nested = true;
    const double span = static_cast<double>(c->delay) + TotalLength(*c);
    at = std::max(0.0, at);
    seq.items.push_back({c->index, c->generation, at, span});
    seq.lastAppendStart = at;
    seq.sequenceLength = std::max(seq.sequenceLength, at + span);
}

bool TweenSystem::GotoSequence(Data& seq, double elapsed) {
    const double length = seq.sequenceLength;
    const std::uint32_t generation = seq.generation;
    auto alive = [&] { return seq.alive && seq.generation == generation; };
    bool done = false;
    std::int64_t loop = 0;
    double local = 0.0;
    if (length <= 0.0 || (seq.loops > 0 && elapsed + kSlack >= length * seq.loops)) {
        loop = seq.loops > 0 ? seq.loops - 1 : 0;
        local = length;
        done = true;
    } else {
        loop = static_cast<std::int64_t>(std::floor(elapsed / length));
        local = elapsed - static_cast<double>(loop) * length;
    }
    const bool yoyo = seq.loopType == LoopType::Yoyo;
    // Loops skipped whole within one frame are not played through.
    if (loop - seq.lastLoop > 1) seq.lastLoop = loop - 1;
    while (seq.lastLoop < loop) {
        const bool wasBackward = yoyo && seq.lastLoop % 2 == 1;
        PlaySequenceAt(seq, wasBackward ? 0.0 : length);
        if (!alive()) return false;
        ++seq.lastLoop;
        for (detail::SequenceItem& item : seq.items) item.completedThisLoop = false;
        if (!yoyo) PlaySequenceAt(seq, 0.0);
        if (!alive()) return false;
    }
    const bool backward = yoyo && loop % 2 == 1;
    PlaySequenceAt(seq, backward ? length - local : local);
    return done && alive();
}

void TweenSystem::PlaySequenceAt(Data& seq, double position) {
    const bool forward = position >= seq.lastPosition;
    const std::uint32_t generation = seq.generation;
    const std::size_t n = seq.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = forward ? k : n - 1 - k;
        if (!PlayItem(seq, i, position, forward) || !seq.alive || seq.generation != generation) return;
    }
    seq.lastPosition = position;
}

bool TweenSystem::PlayItem(Data& seq, std::size_t i, double position, bool forward) {
    detail::SequenceItem& item = seq.items[i];
    Data* child = Find(item.index, item.generation);
    if (child == nullptr) return true;
    if (TargetLost(*child)) {
        Finish(*child, false, false);
        return true;
    }
    if (item.lastLocal < 0.0 && position + kSlack < item.start) return true;  // not reached yet
    const double local = std::clamp(position - item.start, 0.0, item.span);
    if (local == item.lastLocal) return true;
    item.lastLocal = local;
    double played = local - static_cast<double>(child->delay);
    if (played < 0.0) {
        if (!child->started) return true;
        played = 0.0;
    }
    if (!child->started) Startup(*child);
    child->elapsed = played;
    const bool atEnd = Goto(*child, played);
    if (!atEnd || !forward || item.completedThisLoop) return true;
    item.completedThisLoop = true;
    if (!child->onComplete) return true;
    const std::uint32_t generation = seq.generation;
    const std::function<void()> callback = child->onComplete;  // it may kill the sequence
    callback();
    return seq.alive && seq.generation == generation;
}

bool TweenSystem::SequenceOrphaned(const Data& seq) {
    if (seq.items.empty()) return false;
    for (const detail::SequenceItem& item : seq.items) {
        const Data* child = Find(item.index, item.generation);
        if (child == nullptr) continue;
        const bool tied = child->hasTarget || child->hasLink;
        if (!tied || child->kind == detail::TweenKind::Sequence || !TargetLost(*child)) return false;
    }
    return true;
}

}  // namespace Engine
