// Dialogs built from the dialog resources, and their answers.
#include <string>

#include "platform/toolkit.hpp"
#include "platform/toolkit_internal.hpp"
#include "platform/transcript.hpp"

namespace platform {

namespace {

using detail::DialogState;
using detail::state;

DialogState* loaded(int dialog) {
  auto& d = state().dialogs;
  const auto it = d.find(dialog);
  return it == d.end() ? nullptr : &it->second;
}

void dialog_event(int dialog, const std::string& what) {
  transcript_event("Dialogo", std::to_string(dialog) + " " + what);
}

// Applies the next queued answer of the dialog: its field values now, and
// its button, which is returned.
std::optional<int> take_answer(int dialog, DialogState& d) {
  auto& queue = state().answers[dialog];
  if (queue.empty()) return std::nullopt;
  detail::DialogAnswer answer = std::move(queue.front());
  queue.pop_front();
  for (auto& [field, text] : answer.fields) d.texts[field] = std::move(text);
  return answer.button;
}

std::string caption(const DialogState& d) {
  return "\"" + (d.resource ? d.resource->caption : std::string()) + "\"";
}

}  // namespace

bool load_dialog(int dialog) {
  const DialogResource* res = find_dialog(dialog);
  if (!res) return false;
  DialogState d;
  d.resource = res;
  d.width = res->width;
  d.height = res->height;
  for (const FieldResource& f : res->fields) {
    if (!f.text.empty()) d.texts[f.number] = f.text;
    if (f.bitmap) d.bitmaps[f.number] = f.bitmap;
  }
  state().dialogs[dialog] = std::move(d);
  return true;
}

void unload_dialog(int dialog) {
  if (state().dialogs.erase(dialog)) dialog_event(dialog, "descargado");
}

bool dialog_loaded(int dialog) { return loaded(dialog) != nullptr; }

void set_dialog_size(int dialog, int width, int height) {
  DialogState* d = loaded(dialog);
  if (!d) return;
  if (width >= 0) d->width = width;
  if (height >= 0) d->height = height;
}

std::pair<int, int> dialog_size(int dialog) {
  const DialogState* d = loaded(dialog);
  return d ? std::pair{d->width, d->height} : std::pair{0, 0};
}

void show_dialog_modeless(int dialog, std::optional<std::pair<int, int>> position) {
  DialogState* d = loaded(dialog);
  if (!d) return;
  d->shown = true;
  std::string event = "mostrado no modal " + caption(*d);
  if (position)
    event += " en " + std::to_string(position->first) + " " + std::to_string(position->second);
  dialog_event(dialog, event);
  // A button answer is the user pressing it once the dialog is up.
  if (const auto button = take_answer(dialog, *d)) {
    REGMENSAJE msg;
    msg.value1 = *button;
    msg.value3 = dialog;
    post_message(kPushButton, msg);
  }
}

void show_dialog_modal(int dialog) {
  if (!loaded(dialog) && !load_dialog(dialog)) return;
  DialogState& d = *loaded(dialog);
  dialog_event(dialog, "mostrado modal " + caption(d));
  int button = kDialogCloseBox;
  if (const auto answered = take_answer(dialog, d)) {
    button = *answered;
  } else if (d.resource) {
    for (const FieldResource& f : d.resource->fields)
      if (f.kind == FieldKind::Button && f.is_default) button = f.number;
  }
  d.exit_button = button;
  d.shown = false;
  dialog_event(dialog, "cerrado con el boton " + std::to_string(button));
}

int dialog_exit_button(int dialog) {
  const DialogState* d = loaded(dialog);
  return d ? d->exit_button : 0;
}

void set_field_bitmap(int dialog, int field, int bitmap) {
  if (DialogState* d = loaded(dialog)) d->bitmaps[field] = bitmap;
}

int field_bitmap(int dialog, int field) {
  const DialogState* d = loaded(dialog);
  if (!d) return 0;
  const auto it = d->bitmaps.find(field);
  return it == d->bitmaps.end() ? 0 : it->second;
}

void set_field_text(int dialog, int field, std::string_view text) {
  if (DialogState* d = loaded(dialog)) d->texts[field] = std::string(text);
}

std::string field_text(int dialog, int field) {
  const DialogState* d = loaded(dialog);
  if (!d) return {};
  const auto it = d->texts.find(field);
  return it == d->texts.end() ? std::string() : it->second;
}

void push_dialog_field_answer(int dialog, int field, std::string text) {
  auto& queue = state().answers[dialog];
  if (queue.empty() || queue.back().button) queue.emplace_back();
  queue.back().fields.emplace_back(field, std::move(text));
}

void push_dialog_button_answer(int dialog, int button) {
  auto& queue = state().answers[dialog];
  if (queue.empty() || queue.back().button) queue.emplace_back();
  queue.back().button = button;
}

}  // namespace platform
