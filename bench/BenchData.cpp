#include "bench/BenchData.h"

#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/rtl/Files.h"

int BenchRows(const char* variable, int fallback) {
  const char* rows = std::getenv(variable);
  return rows && *rows ? std::atoi(rows) : fallback;
}

String BenchSchemaFolder(const String& name, int rows, const String& schema, const String& script) {
  const String folder = GetTempDir() + "rod-bench-" + name + "-" + std::to_string(rows) + "/";
  const String file = folder + schema + ".db";
  if (FileExists(file)) return folder;
  ForceDirectories(folder);
  // Made under a temporary name: an interrupted build must not pass for a finished one.
  const String building = file + ".part";
  DeleteFile(building);
  sqlite3* db = nullptr;
  sqlite3_open(building.c_str(), &db);
  char* error = nullptr;
  const String unsynced =
      "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;" + script + ";COMMIT;";
  const int rc = sqlite3_exec(db, unsynced.c_str(), nullptr, nullptr, &error);
  const String message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(file + ": " + message);
  RenameFile(building, file);
  return folder;
}
