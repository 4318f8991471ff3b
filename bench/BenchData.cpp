#include "bench/BenchData.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "platform/rtl/Files.h"

int BenchRows(const char* variable, int fallback) {
  const char* rows = std::getenv(variable);
  if (!rows || !*rows) return fallback;
  int value = 0;
  const char* last = rows + std::strlen(rows);
  const auto [end, error] = std::from_chars(rows, last, value);
  if (end != last || error != std::errc() || value < 1)
    throw std::runtime_error(String(variable) + " must be a positive number of rows: " + rows);
  return value;
}

String BenchSchemaFolder(const String& name, int rows, const String& schema, const String& script) {
  // The script's hash is part of the name: a changed schema never reuses the rows of an old one.
  const String folder = GetTempDir() + "rod-bench-" + name + "-" + std::to_string(rows) + "-" +
                        std::to_string(std::hash<String>{}(script)) + "/";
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
