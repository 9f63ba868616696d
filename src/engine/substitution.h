// Text substitution and parameter frames. Alias, action and prompt bodies,
// key bindings, delayed labels and loop bodies are templates: before such an
// instruction runs, its parameter forms ($n, @n) and variable forms (${...},
// @{...}, #{expr}) are replaced. Every alias or action call gets its own
// frame of parameters $0..$9 and @0..@9.
#pragma once

#include <cstdint>

#include "defs/dyn_string.h"

namespace zelbar {

class Engine;

inline constexpr int kMatchSlots = 10;

// Opens a new level of parameters, all 0 and empty. At the deepest level
// reports "stack overflow" and resets the frames instead.
void push_param_frame(Engine& engine);
// Closes the current level. At depth 0 reports "stack underflow" and resets.
void pop_param_frame(Engine& engine);
// Frees every level and returns to the top-level parameters.
void reset_param_frames(Engine& engine);

// Fills the current level from an alias's argument text: $0 the whole text,
// $1..$9 its first nine words, @0..@9 zero. Returns where it stopped.
const char* set_params_from_words(Engine& engine, const char* text);

// Fills the current level from a pattern match: $N is text[starts[N],
// ends[N]) when starts[N] < ends[N], else empty; @0..@9 zero.
void set_params_from_match(Engine& engine, const char* text, const int starts[kMatchSlots],
                           const int ends[kMatchSlots]);

// Both write the substituted text into target and return true, or return
// false when the text holds no form of their family (target untouched) or an
// error stopped them (engine_error set, reported by the caller).
bool substitute_params(Engine& engine, DynString& target, const char* text);
bool substitute_vars(Engine& engine, DynString& target, const char* text);

}  // namespace zelbar
