/*
 * Turns the headless widget set's record into a JSON array of event objects. Each object opens
 * with an "event" member that names its kind, followed by members chosen by that kind. RunModal
 * notes each modal form, and how many record entries existed when it started, before the base
 * class runs it. WriteEvents walks the record with one iterator over those notes and writes each
 * window event just before the entry at its noted position. This relies on FWindows being pushed
 * in nondecreasing position order.
 */
#include "tools/rodhost/HostEvents.h"

namespace {

// Leaves the object open, so the caller adds the kind's members and must then call EndObject.
void BeginEvent(TJsonWriter& json, const char* name) {
  json.BeginObject();
  json.Key("event");
  json.Text(name);
}

void Member(TJsonWriter& json, const char* key, const String& value) {
  json.Key(key);
  json.Text(value);
}

void Member(TJsonWriter& json, const char* key, int value) {
  json.Key(key);
  json.Number(value);
}

void Member(TJsonWriter& json, const char* key, const std::vector<String>& values) {
  json.Key(key);
  json.Texts(values);
}

void WriteControls(TJsonWriter& json, const std::vector<TControlDump>& controls) {
  json.Key("controls");
  json.BeginArray();
  for (const TControlDump& control : controls) {
    json.BeginObject();
    Member(json, "depth", control.Depth);
    Member(json, "name", control.Name);
    Member(json, "class", control.ClassName);
    Member(json, "text", control.Text);
    Member(json, "state", control.State);
    json.EndObject();
  }
  json.EndArray();
}

void WriteGrids(TJsonWriter& json, const std::vector<TGridDump>& grids) {
  json.Key("grids");
  json.BeginArray();
  for (const TGridDump& grid : grids) {
    json.BeginObject();
    Member(json, "name", grid.Name);
    Member(json, "titles", grid.Titles);
    json.Key("rows");
    json.BeginArray();
    // Each row is written as its own array of cell texts, so "rows" is an array of arrays whose
    // columns line up with "titles" by index.
    for (const std::vector<String>& row : grid.Rows) json.Texts(row);
    json.EndArray();
    Member(json, "currentRow", grid.CurrentRow);
    json.EndObject();
  }
  json.EndArray();
}

// Writes no object of its own: the dump's members go straight into the open event object, beside
// "event".
void WriteDump(TJsonWriter& json, const TWindowDump& dump) {
  Member(json, "class", dump.ClassName);
  Member(json, "name", dump.Name);
  Member(json, "caption", dump.Caption);
  WriteControls(json, dump.Controls);
  WriteGrids(json, dump.Grids);
}

// The Lines field is reported under a name that depends on the kind ("lines", "then" or "items").
// Flags becomes an icon kind for a message box but a plain number for a beep.
void WriteEntryMembers(TJsonWriter& json, const TRecordEntry& entry) {
  switch (entry.Kind) {
    case TRecordKind::MessageBox:
      Member(json, "kind", MessageKind(entry.Flags));
      Member(json, "caption", entry.Caption);
      Member(json, "text", entry.Text);
      Member(json, "reply", entry.Reply);
      return;
    case TRecordKind::ListWindow:
      Member(json, "caption", entry.Caption);
      Member(json, "lines", entry.Lines);
      return;
    case TRecordKind::WaitWindow:
      Member(json, "text", entry.Text);
      Member(json, "then", entry.Lines);
      return;
    case TRecordKind::ProgressWindow:
      Member(json, "caption", entry.Caption);
      Member(json, "text", entry.Text);
      Member(json, "lines", entry.Lines);
      Member(json, "maximum", entry.Maximum);
      Member(json, "steps", entry.Steps);
      Member(json, "cancelledAtStep", entry.CancelledAtStep);
      return;
    case TRecordKind::PopupMenu:
      Member(json, "menu", entry.Caption);
      Member(json, "items", entry.Lines);
      return;
    case TRecordKind::Beep:
      Member(json, "type", static_cast<int>(entry.Flags));
      return;
    case TRecordKind::Document:
      Member(json, "path", entry.Text);
      return;
    case TRecordKind::Dump:
      // A Dump entry without a dump gives an event object that holds only "event".
      if (entry.Dump) WriteDump(json, *entry.Dump);
      return;
    case TRecordKind::HandlerError:
      Member(json, "class", entry.Caption);
      Member(json, "text", entry.Text);
      return;
    case TRecordKind::ScriptEnded:
      Member(json, "caption", entry.Caption);
      Member(json, "text", entry.Text);
      return;
  }
}

// The event names: one word each, as a reader would switch on them.
const char* EventName(TRecordKind kind) {
  switch (kind) {
    case TRecordKind::MessageBox:
      return "message";
    case TRecordKind::ListWindow:
      return "list";
    case TRecordKind::WaitWindow:
      return "wait";
    case TRecordKind::ProgressWindow:
      return "progress";
    case TRecordKind::PopupMenu:
      return "popup";
    case TRecordKind::Beep:
      return "beep";
    case TRecordKind::Document:
      return "document";
    case TRecordKind::Dump:
      return "dump";
    case TRecordKind::HandlerError:
      return "handlerError";
    case TRecordKind::ScriptEnded:
      return "scriptEnded";
  }
  // Reached only when kind holds a value outside the listed enumerators.
  return "unknown";
}

void WriteEntry(TJsonWriter& json, const TRecordEntry& entry) {
  BeginEvent(json, EventName(entry.Kind));
  WriteEntryMembers(json, entry);
  json.EndObject();
}

}  // namespace

String MessageKind(uint32_t flags) {
  // Only the icon bits are compared. For example, MB_ICONWARNING | MB_YESNO gives "warning", while
  // no icon, or an icon not listed here, gives "plain".
  switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
      return "error";
    case MB_ICONWARNING:
      return "warning";
    case MB_ICONQUESTION:
      return "question";
    case MB_ICONINFORMATION:
      return "information";
  }
  return "plain";
}

void THostWidgetSet::RunModal(TModalSession& session) {
  // The position is taken before the base class runs the form, so entries made while it is shown
  // come after its window event. With 2 entries already recorded, the window is written just
  // before entry 2.
  FWindows.push_back({Record().Count(), session.Form()->ClassName(), session.Form()->Caption()});
  THeadlessWidgetSet::RunModal(session);
}

void THostWidgetSet::WriteEvents(TJsonWriter& json) const {
  json.BeginArray();
  auto window = FWindows.begin();
  const auto writeWindowsUpTo = [&](int position) {
    // The iterator is shared across calls, so each window is written once. For a window at
    // position 2 in a record of 3 entries, the calls for 0 and 1 write nothing, and the call for 2
    // writes the window before entry 2.
    for (; window != FWindows.end() && window->RecordPosition <= position; ++window) {
      BeginEvent(json, "window");
      Member(json, "class", window->ClassName);
      Member(json, "caption", window->Caption);
      json.EndObject();
    }
  };
  for (int i = 0; i < Record().Count(); ++i) {
    writeWindowsUpTo(i);
    WriteEntry(json, Record()[i]);
  }
  // Writes the windows shown after the last entry; when the record is empty, this writes all of
  // them.
  writeWindowsUpTo(Record().Count());
  json.EndArray();
}
