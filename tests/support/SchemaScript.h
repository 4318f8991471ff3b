// Writes a test's schema file with SQLite directly. The script runs as one transaction without
// syncing to disk: the file is thrown away with the test, and a sync per statement made every
// fixture cost a third of a second.
#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

inline void RunSqlScript(const std::string& fileName, const std::string& script) {
  sqlite3* db = nullptr;
  sqlite3_open(fileName.c_str(), &db);
  char* error = nullptr;
  const std::string unsynced = "PRAGMA synchronous = OFF; BEGIN;\n" + script + "\n;COMMIT;";
  const int rc = sqlite3_exec(db, unsynced.c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(fileName + ": " + message);
}
