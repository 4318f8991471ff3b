// What the operator saw during a call, as the host reports it: the headless widget set's record
// (message boxes, list, wait and progress windows, popup menus, beeps, documents, dumps, handler
// errors, the end of the script) with every modal window shown put in its place among them.
#pragma once

#include <vector>

#include "platform/ws/headless/HeadlessWidgetSet.h"
#include "tools/rodhost/JsonWriter.h"

class THostWidgetSet : public THeadlessWidgetSet {
 public:
  explicit THostWidgetSet(const String& script) : THeadlessWidgetSet(script) {}

  void RunModal(TModalSession& session) override;
  // Every event in order, as a JSON array.
  void WriteEvents(TJsonWriter& json) const;

 private:
  struct TWindowShown {
    int RecordPosition;  // the number of record entries made before it
    String ClassName;
    String Caption;
  };
  std::vector<TWindowShown> FWindows;
};

// The kind a message box is reported with, from its icon: "error", "warning", "question",
// "information", or "plain" for none.
String MessageKind(uint32_t flags);
