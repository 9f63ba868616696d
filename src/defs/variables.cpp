/*
 * Keeps numbers and texts behind one signed index: negative values reach globals, small ones the
 * parameters of the current frame, higher ones the named variables. Each kind has its own named
 * list, in which a variable's place follows from its index, and create and remove keep that range
 * free of gaps. Removing a variable can therefore change another one's index. Frames do not copy
 * parameters; entering or leaving one changes the block that the same indices reach.
 */
#include "defs/variables.h"

#include <limits>

#include "defs/engine_error.h"

namespace zelbar {

namespace {
constexpr int kGlobals = -Variables::kFirstNumbered;
// The block after those numbered 0 to kFrames - 1, which is why the frame arrays have kFrames + 1
// blocks.
constexpr int kTopLevelBlock = Variables::kFrames;
}  // namespace

std::int32_t parse_leading_integer(std::string_view s, bool* found) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  std::size_t digits_start = i;
  // Unsigned, so too many digits wrap instead of being undefined: 4294967297 gives 1.
  std::uint32_t value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = value * 10 + static_cast<std::uint32_t>(s[i] - '0');
  // Tells a real 0 from a text without digits, such as "-", which also gives 0.
  if (found) *found = i > digits_start;
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

bool is_variable_name(std::string_view name) {
  if (name.empty() || !is_variable_name_start(name[0])) return false;
  for (char c : name)
    if (!is_variable_name_char(c)) return false;
  return true;
}

Variables::Variables(DynContext& context)
    : context_(context),
      global_numbers_(kGlobals, 0),
      frame_numbers_((kFrames + 1) * kParameters, 0),
      current_block_(kTopLevelBlock) {
  global_texts_.reserve(kGlobals);
  for (int i = 0; i < kGlobals; ++i) global_texts_.emplace_back(context_);
  frame_texts_.reserve((kFrames + 1) * kParameters);
  for (int i = 0; i < (kFrames + 1) * kParameters; ++i) frame_texts_.emplace_back(context_);
  named_numbers_.reserve(static_cast<std::size_t>(named_capacity_));
  named_texts_.reserve(static_cast<std::size_t>(named_capacity_));
  // Created while the text list is empty, so these two take the first two named text indices.
  prompt_ = create("prompt", VariableKind::Text);
  last_line_ = create("last_line", VariableKind::Text);
}

std::int32_t* Variables::number_at(std::int32_t index) {
  if (index < kFirstNumbered) return nullptr;
  // kFirstNumbered lands on element 0 and -1 on the last one.
  if (index < 0) return &global_numbers_[static_cast<std::size_t>(index + kGlobals)];
  if (index < kParameters) return &frame_numbers_[static_cast<std::size_t>(current_block_ * kParameters + index)];
  // An index below kFirstNamed would become a huge unsigned value here and fail the size test.
  std::size_t named_index = static_cast<std::size_t>(index - kFirstNamed);
  return named_index < named_numbers_.size() ? &named_numbers_[named_index]->payload.number : nullptr;
}

DynString* Variables::text_at(std::int32_t index) {
  if (index < kFirstNumbered) return nullptr;
  if (index < 0) return &global_texts_[static_cast<std::size_t>(index + kGlobals)];
  if (index < kParameters) return &frame_texts_[static_cast<std::size_t>(current_block_ * kParameters + index)];
  std::size_t named_index = static_cast<std::size_t>(index - kFirstNamed);
  return named_index < named_texts_.size() ? &named_texts_[named_index]->payload.text : nullptr;
}

bool Variables::grow_capacity() {
  // Computed in 64 bits so that the test itself cannot overflow; once it passes, the doubled
  // capacity fits in 32 bits.
  std::int64_t pairs = 2 * static_cast<std::int64_t>(named_capacity_) + 60;
  if (pairs > std::numeric_limits<std::int32_t>::max()) {
    context_.engine_error = kErrorTooManyVariables;
    return false;
  }
  named_capacity_ *= 2;
  named_numbers_.reserve(static_cast<std::size_t>(named_capacity_));
  named_texts_.reserve(static_cast<std::size_t>(named_capacity_));
  return true;
}

// Does not check whether the name exists; find_or_create does that first. Capacity is secured
// before anything is inserted, so a failure there leaves table and list as they were.
Variables::Node* Variables::create(std::string_view name, VariableKind kind) {
  std::vector<Node*>& list = named(kind);
  if (static_cast<std::int32_t>(list.size()) >= named_capacity_ && !grow_capacity()) return nullptr;
  NamedVariable payload{kFirstNamed + static_cast<std::int32_t>(list.size()), 0, DynString(context_)};
  Node* node = table(kind).insert(std::string(name), std::move(payload));
  list.push_back(node);
  return node;
}

Variables::Node* Variables::find_or_create(std::string_view name, VariableKind kind, bool& created) {
  created = false;
  if (Node* node = find(name, kind)) return node;
  Node* node = create(name, kind);
  // A null result with created false means that creation failed.
  created = node != nullptr;
  return node;
}

bool Variables::remove(Position position, VariableKind kind) {
  Node* node = *position;
  if (!node) {
    context_.engine_error = kErrorUndefinedVariable;
    return false;
  }
  std::vector<Node*>& list = named(kind);
  std::size_t slot = static_cast<std::size_t>(node->payload.index - kFirstNamed);
  // The list must hold this very node at its index, otherwise the swap below would renumber the
  // wrong variable.
  if (slot >= list.size() || list[slot] != node) {
    context_.engine_error = kErrorUndefinedVariable;
    return false;
  }
  if (!table(kind).remove(position)) {
    context_.engine_error = kErrorInternal;
    return false;
  }
  // The highest index moves into the freed one, so the range stays dense.
  Node* highest = list.back();
  list.pop_back();
  // With three variables, removing slot 0 moves the one from slot 2 there and leaves two. If the
  // highest was removed, dropping the last element was enough.
  if (slot < list.size()) {
    highest->payload.index = static_cast<std::int32_t>(slot) + kFirstNamed;
    list[slot] = highest;
  }
  return true;
}

void Variables::reset() {
  for (VariableKind kind : {VariableKind::Number, VariableKind::Text}) {
    // Collected first because remove reorders the list being walked.
    std::vector<Node*> doomed;
    for (Node* node : named(kind))
      if (kind == VariableKind::Number || !is_protected_name(node->name)) doomed.push_back(node);
    for (Node* node : doomed) remove(lookup(node->name, kind), kind);
  }
  for (std::int32_t& n : global_numbers_) n = 0;
  for (DynString& s : global_texts_) s.release();
}

void Variables::point_parameters_at(int block) { current_block_ = block; }

// The caller has to keep the depth within the available blocks. Parameters start as zero and
// empty, so values from an earlier call at this depth do not show through.
void Variables::enter_frame() {
  ++frame_depth_;
  point_parameters_at(frame_depth_);
  for (int i = 0; i < kParameters; ++i) {
    frame_numbers_[static_cast<std::size_t>(frame_depth_ * kParameters + i)] = 0;
    frame_texts_[static_cast<std::size_t>(frame_depth_ * kParameters + i)].clear();
  }
}

void Variables::leave_frame() {
  // Only texts are released here; the numbers stay until enter_frame zeroes them.
  for (int i = 0; i < kParameters; ++i) frame_texts_[static_cast<std::size_t>(frame_depth_ * kParameters + i)].release();
  --frame_depth_;
  point_parameters_at(frame_depth_);
}

void Variables::reset_frames() {
  frame_depth_ = 0;
  // The loop stops before the top-level block, so its texts survive.
  for (int i = 0; i < kFrames * kParameters; ++i) frame_texts_[static_cast<std::size_t>(i)].release();
  point_parameters_at(kTopLevelBlock);
}

}  // namespace zelbar
