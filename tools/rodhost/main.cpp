// The host program: loads the dialogs library as a desktop program of the suite does, finds an
// exported function by its name, calls it on a session over a database folder with the
// arguments of the command line, the windows run by an operator script, and prints one JSON
// object: the result, every argument as the call left it, what the operator saw, and the error
// that reached the host, if any.
//
//   rodhost --init-demo DIR [--rows N]
//   rodhost [OPTIONS] --list
//   rodhost [OPTIONS] FUNCTION [ARG...]
//
// Exit status: 0 when the function returned, 3 when an exception reached the host, 2 for a
// command line that cannot be run (message on standard error, nothing on standard output),
// 1 when the library or the database cannot be had at all.
#include <dlfcn.h>

#include <cstdio>
#include <memory>

#include "db/demo/DemoDatabase.h"
#include "platform/ora/OraSession.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "src/ResourcePack/Ucomlanguages.h"
#include "tools/rodhost/FunctionTable.h"
#include "tools/rodhost/HostArguments.h"
#include "tools/rodhost/HostEvents.h"

namespace {

constexpr int ExitCalled = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
constexpr int ExitException = 3;

constexpr const char* UsageText =
    "usage: rodhost --init-demo DIR [--rows N]\n"
    "       rodhost [OPTIONS] --list\n"
    "       rodhost [OPTIONS] FUNCTION [ARG...]\n"
    "options: --db DIR  --user NAME  --schema TEXT  --home DIR  --lang ru|en\n"
    "         --operator SCRIPT | --operator-file FILE\n";

// The process cannot go on at all (no library, no database).
RTL_EXCEPTION_CLASS(EHostFailure, Exception);

int Usage(const String& reason) {
  std::fprintf(stderr, "rodhost: %s\n%s", reason.c_str(), UsageText);
  return ExitUsage;
}

int InitDemo(const THostOptions& options) {
  CreateDemoDatabase(options.InitDemo, options.Rows ? options.Rows : DefaultDemoRows);
  std::printf("Demo database created in %s\n", options.InitDemo.c_str());
  return ExitCalled;
}

void ApplyHostSettings(const THostOptions& options) {
  if (!options.Home.empty()) {
    ForceDirectories(options.Home);
    SetHostProgramFolder(IncludeTrailingPathDelimiter(ExpandFileName(options.Home)));
  }
  if (!options.Language.empty()) SetComLanguage(options.Language);
}

// By name, as a host loads it: it lies beside the executable, where the program's run path
// points.
void* LoadLibrary() {
  void* library = dlopen("libRodODOriv.so", RTLD_NOW);
  if (!library) throw EHostFailure(String("cannot load libRodODOriv.so: ") + dlerror());
  return library;
}

int ListExports(void* library) {
  for (const TExportEntry& entry : ExportCatalogue())
    if (dlsym(library, entry.Name)) std::printf("%s\n", ExportSignature(entry).c_str());
  return ExitCalled;
}

const TExportEntry& FindEntry(const String& name) {
  const TExportEntry* entry = FindExport(name);
  if (!entry) throw EUsageError("unknown function \"" + name + "\" (see --list)");
  return *entry;
}

void* FindFunction(void* library, const TExportEntry& entry) {
  void* function = dlsym(library, entry.Name);
  if (!function) throw EUsageError(String("the library does not export ") + entry.Name);
  return function;
}

std::vector<std::unique_ptr<THostArgument>> MakeArguments(const TExportEntry& entry,
                                                          const std::vector<String>& texts) {
  if (texts.size() != entry.Kinds.size())
    throw EUsageError(ExportSignature(entry) + " takes " + IntToStr(entry.Kinds.size()) +
                      " argument(s) after Session and Schema, not " + IntToStr(texts.size()));
  std::vector<std::unique_ptr<THostArgument>> arguments;
  for (size_t i = 0; i < texts.size(); ++i) {
    try {
      arguments.push_back(std::make_unique<THostArgument>(entry.Kinds[i], texts[i]));
    } catch (const EUsageError& error) {
      throw EUsageError("argument " + IntToStr(i + 1) + " of " + ExportSignature(entry) + ": " +
                        error.Message());
    }
  }
  return arguments;
}

String OperatorScript(const THostOptions& options) {
  if (options.ScriptFile.empty()) return options.Script;
  try {
    return ReadWholeFile(options.ScriptFile);
  } catch (const EInOutError& error) {
    throw EUsageError(error.Message());
  }
}

std::unique_ptr<THostWidgetSet> MakeWidgetSet(const String& script) {
  try {
    return std::make_unique<THostWidgetSet>(script);
  } catch (const EOperatorError& error) {
    throw EUsageError(error.Message());
  }
}

// The session over the database folder, which gets the demo data when it holds neither the demo
// nor a schema of the session's user.
TOraSession* OpenSession(const THostOptions& options) {
  const String folder = IncludeTrailingPathDelimiter(options.Database);
  const String user = options.User.empty() ? String(DemoSchemaName) : options.User;
  if (DemoDatabaseRows(folder) == 0 && !FileExists(folder + UpperCase(user) + ".db")) {
    std::fprintf(stderr, "rodhost: creating the demo database in %s\n", folder.c_str());
    CreateDemoDatabase(folder, DefaultDemoRows);
  }
  TOraSession* session = TOraSession::Create(nullptr);
  session->SetServer(folder);
  session->SetUsername(user);
  return session;
}

// The host's own queries: one that does not open is the command line's fault, not the library's.
void OpenDataSets(const std::vector<std::unique_ptr<THostArgument>>& arguments,
                  TOraSession* session) {
  for (const auto& argument : arguments) {
    try {
      argument->Open(session);
    } catch (const Exception& error) {
      throw EUsageError("the host's query does not open: " + error.Message());
    }
  }
}

struct TCallReport {
  TCallResult Result;
  bool Raised = false;
  String ErrorClass;
  String ErrorMessage;
};

TCallReport Call(const TExportEntry& entry, void* function, TOraSession* session,
                 const String& schema, const std::vector<std::unique_ptr<THostArgument>>& args) {
  TCallReport report;
  try {
    report.Result = entry.Call(function, session, schema, args);
  } catch (const Exception& error) {
    report = {{}, true, error.ClassName(), error.Message()};
  } catch (const std::exception& error) {
    report = {{}, true, "std::exception", error.what()};
  } catch (...) {
    report = {{}, true, "unknown", "an exception of a type the host does not know"};
  }
  return report;
}

void WriteResult(TJsonWriter& json, const TCallReport& report) {
  json.Key("result");
  if (report.Raised)
    json.Null();
  else if (report.Result.ReturnsList)
    WriteList(json, report.Result.List);
  else
    json.Boolean(report.Result.Flag);
}

void WriteError(TJsonWriter& json, const TCallReport& report) {
  json.Key("error");
  if (!report.Raised) return json.Null();
  json.BeginObject();
  json.Key("class");
  json.Text(report.ErrorClass);
  json.Key("message");
  json.Text(report.ErrorMessage);
  json.EndObject();
}

String ReportJson(const TExportEntry& entry, const TCallReport& report,
                  const std::vector<std::unique_ptr<THostArgument>>& arguments,
                  const THostWidgetSet& widgetSet) {
  TJsonWriter json;
  json.BeginObject();
  json.Key("function");
  json.Text(entry.Name);
  WriteResult(json, report);
  json.Key("args");
  json.BeginArray();
  for (const auto& argument : arguments) argument->Write(json);
  json.EndArray();
  json.Key("events");
  widgetSet.WriteEvents(json);
  WriteError(json, report);
  json.EndObject();
  return json.Result();
}

int RunFunction(void* library, const THostOptions& options) {
  const TExportEntry& entry = FindEntry(options.Function);
  void* function = FindFunction(library, entry);
  const std::vector<std::unique_ptr<THostArgument>> arguments =
      MakeArguments(entry, options.Arguments);
  const std::unique_ptr<THostWidgetSet> widgetSet = MakeWidgetSet(OperatorScript(options));
  FreeOnExit<TOraSession> session(OpenSession(options));
  Finally closeDataSets([&] {
    for (const auto& argument : arguments) argument->Close();
  });
  OpenDataSets(arguments, session.Get());

  TWidgetSet* previous = SetWidgetSet(widgetSet.get());
  Finally restore([previous] { SetWidgetSet(previous); });
  const TCallReport report = Call(entry, function, session.Get(), options.Schema, arguments);
  FreeOnExit<TDBItemList> returnedList(report.Result.List);
  std::printf("%s\n", ReportJson(entry, report, arguments, *widgetSet).c_str());
  return report.Raised ? ExitException : ExitCalled;
}

int Run(const THostOptions& options) {
  if (!options.InitDemo.empty()) return InitDemo(options);
  ApplyHostSettings(options);
  void* library = LoadLibrary();
  if (options.List) return ListExports(library);
  return RunFunction(library, options);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(ParseCommandLine(std::vector<String>(argv + 1, argv + argc)));
  } catch (const EUsageError& error) {
    return Usage(error.Message());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "rodhost: %s\n", error.what());
    return ExitFailure;
  }
}
