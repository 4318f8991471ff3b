/*
 * Runs Oracle-style SQL and PL/SQL blocks on an in-memory SQLite engine, where each schema is a
 * "<NAME>.db" file in one folder, attached under its upper-case name the first time a statement or
 * routine names it. Plain statements pass through AdaptOracleSql, then Prepare (which refuses a
 * second statement), BindAll by parameter name, and are either stepped to completion or handed to
 * a TOraCursor, whose constructor steps once so it can type columns from the first row. Blocks are
 * parsed into statements that TBlockRunner runs inside one savepoint, so a failure undoes the
 * whole block. Routine names resolve first to C++ routines registered by name, then to the
 * ORA_ROUTINES and ORA_ROUTINE_ARGS catalog tables of a schema, whose stored bodies Invoke splits
 * and runs one statement at a time; SQL reaches the same routines through the ORA_CALL function. A
 * shared TOraFaults counts calls per fault kind and throws on a chosen occurrence, so failure
 * paths can be triggered on purpose.
 */
#include "platform/ora/OraConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/ora/OraBlock.h"
#include "platform/ora/OraFunctions.h"
#include "platform/ora/SqlText.h"
#include "platform/ora/SqlTokens.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// Indexed by static_cast<int>(kind) in Hit, so the order of these names must follow the order of
// the TOraFault values.
const char* const kFaultNames[4] = {"statement", "routine call", "commit", "schema file open"};

bool SameName(std::string_view a, std::string_view b) { return SameText(String(a), String(b)); }

String Upper(const String& text) { return UpperCase(Trim(text)); }

// Splits at every dot and trims and upper-cases each piece: " hr . pkg.f" gives HR, PKG, F; a name
// without a dot gives one piece, and "pkg." gives PKG and an empty piece.
std::vector<String> SplitName(const String& name) {
  std::vector<String> parts;
  size_t start = 0;
  // The loop runs once more after the last dot so that the piece after it is kept; dot - start is
  // the length of the current piece.
  for (size_t dot = name.find('.');; dot = name.find('.', start)) {
    parts.push_back(Upper(name.substr(start, dot == String::npos ? String::npos : dot - start)));
    if (dot == String::npos) break;
    start = dot + 1;
  }
  return parts;
}

// Embedded quotes are not doubled, so only names already checked through CheckSchemaName,
// IsSchemaName or FAttached membership are passed here.
String Quoted(const String& name) { return "\"" + name + "\""; }

// A column of the current row as text, "" for NULL.
String ColumnText(sqlite3_stmt* statement, int column) {
  // sqlite3_column_text gives a null pointer for a NULL column, which is why the null check maps
  // it to an empty String.
  const unsigned char* value = sqlite3_column_text(statement, column);
  return value ? String(reinterpret_cast<const char*>(value)) : String();
}

// The order of the tests matters: clear or null first, booleans before other ordinals so they bind
// as 0 or 1, and dates before floats so a date binds as DateTimeToSqlText text rather than as a
// number.
void BindVariant(sqlite3_stmt* statement, int index, const Variant& value) {
  if (VarIsArray(value)) throw EDatabaseError("An array cannot be bound as a parameter value");
  const TVarType type = VarType(value) & varTypeMask;
  int rc = SQLITE_OK;
  if (VarIsClear(value) || VarIsNull(value)) {
    rc = sqlite3_bind_null(statement, index);
  } else if (type == varBoolean) {
    rc = sqlite3_bind_int(statement, index, value.AsBoolean() ? 1 : 0);
  } else if (VarIsOrdinal(value)) {
    rc = sqlite3_bind_int64(statement, index, value.AsInt64());
  } else if (type == varDate) {
    const String text = DateTimeToSqlText(value.AsDateTime());
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is destroyed at
    // the end of this branch.
    rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
  } else if (VarIsFloat(value)) {
    rc = sqlite3_bind_double(statement, index, value.AsDouble());
  } else {
    const String text = value.AsString();
    // An empty text binds as NULL, the same rule ToVariant applies when it reads an empty text or
    // blob back as Null.
    rc = text.empty() ? sqlite3_bind_null(statement, index)
                      : sqlite3_bind_text(statement, index, text.data(),
                                          static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  // Any failed bind throws with SQLite's generic text for the result code, not the connection's
  // last message.
  if (rc != SQLITE_OK) throw EDatabaseError(sqlite3_errstr(rc));
}

// A value as a variant of the kind its Oracle type makes it: texts stay texts, numbers numbers,
// dates date variants; an empty text is NULL.
Variant ToVariant(sqlite3_value* value, const TOraTypeInfo& info) {
  // Chooses first by the value's storage class, then by the Oracle type the caller passes in, so
  // the same stored value can come back as a number, a text or a date.
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: {
      const int64_t number = sqlite3_value_int64(value);
      // An integer in a DATE column is taken as a TDateTime value, with no fraction for the time
      // of day.
      if (info.Type == TOraDataType::Date) return VarFromDateTime(static_cast<double>(number));
      if (info.Type == TOraDataType::String || info.Type == TOraDataType::FixedChar ||
          info.Type == TOraDataType::Memo)
        return Variant(std::to_string(number));
      // Values that fit in 32 bits become int variants and larger ones long long: 3000000000 gives
      // a long long variant, 42 an int.
      if (number >= INT32_MIN && number <= INT32_MAX) return Variant(static_cast<int>(number));
      return Variant(static_cast<long long>(number));
    }
    case SQLITE_FLOAT: {
      const double number = sqlite3_value_double(value);
      if (info.Type == TOraDataType::Date) return VarFromDateTime(number);
      if (info.Type == TOraDataType::String || info.Type == TOraDataType::FixedChar ||
          info.Type == TOraDataType::Memo)
        return Variant(OracleNumberText(number));
      return Variant(number);
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      // Text and blob are both read as raw bytes with an explicit length, so embedded zero bytes
      // are kept.
      const String text(reinterpret_cast<const char*>(sqlite3_value_blob(value)),
                        static_cast<size_t>(sqlite3_value_bytes(value)));
      if (text.empty()) return Null();
      TDateTime date = 0;
      // Only DATE columns try to parse their text; text that SqlTextToDateTime rejects falls
      // through and stays text.
      if (info.Type == TOraDataType::Date && SqlTextToDateTime(text, date))
        return VarFromDateTime(date);
      // Blobs become 8-bit string variants through VarAsString8, text ordinary string variants.
      if (sqlite3_value_type(value) == SQLITE_BLOB) return VarAsString8(text);
      return Variant(text);
    }
    default:
      return Null();
  }
}

// Counterpart of BindVariant for values a routine hands back to SQL, with the same order of tests;
// dates go back as text from DateTimeToSqlText.
void ResultVariant(sqlite3_context* ctx, const Variant& value) {
  if (VarIsArray(value)) throw EDatabaseError("A routine returned an array");
  const TVarType type = VarType(value) & varTypeMask;
  // The sqlite3_result_* calls return void, so each return here just sets the result and ends the
  // function.
  if (VarIsClear(value) || VarIsNull(value)) return sqlite3_result_null(ctx);
  if (type == varBoolean) return sqlite3_result_int(ctx, value.AsBoolean() ? 1 : 0);
  if (VarIsOrdinal(value)) return sqlite3_result_int64(ctx, value.AsInt64());
  if (VarIsFloat(value)) return sqlite3_result_double(ctx, value.AsDouble());
  const String text = type == varDate ? DateTimeToSqlText(value.AsDateTime()) : value.AsString();
  // An empty text result becomes SQL NULL, matching the empty-string-is-NULL rule used on input.
  if (text.empty()) return sqlite3_result_null(ctx);
  sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Statements of a routine body, split at ";" outside literals, comments and parentheses.
std::vector<String> SplitStatements(const String& body) {
  TSqlTokens t(body);
  std::vector<String> statements;
  // Ranges with a negative First are skipped; each kept range is turned back into source text with
  // Span.
  for (const TTokenRange& range : SplitTokens(t, 0, t.Count() - 1, 0, ';'))
    if (range.First >= 0) statements.emplace_back(t.Span(range.First, range.Last));
  return statements;
}

// Case-insensitive linear search; when two binds share a name, the first one wins.
TOraBind* FindBind(TOraBinds& binds, std::string_view name) {
  for (TOraBind& bind : binds)
    if (SameName(bind.Name, name)) return &bind;
  return nullptr;
}

TOraBind& BindByName(TOraBinds& binds, std::string_view name) {
  if (TOraBind* bind = FindBind(binds, name)) return *bind;
  throw EDatabaseError("Parameter " + String(name) + " not found");
}

// Finalizes a statement when the scope ends, unless it was handed on.
class TStatementGuard {
 public:
  explicit TStatementGuard(sqlite3_stmt* statement) : FStatement(statement) {}
  // sqlite3_finalize on a null pointer does nothing, so after Release the destructor has no
  // effect.
  ~TStatementGuard() { sqlite3_finalize(FStatement); }
  // Used when ownership passes to a TOraCursor, which then finalizes the statement itself.
  sqlite3_stmt* Release() { return std::exchange(FStatement, nullptr); }
  TStatementGuard(const TStatementGuard&) = delete;
  TStatementGuard& operator=(const TStatementGuard&) = delete;

 private:
  sqlite3_stmt* FStatement;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

void TOraFaults::Arm(TOraFault kind, int nth, const String& message) {
  // After this, the nth Hit of that kind throws with message, or a default text when message is
  // empty; Fired is cleared again.
  FArmed[static_cast<int>(kind)] = {nth, message, false};
}

void TOraFaults::DisarmAll() {
  for (TArmed& armed : FArmed) armed = {};
}

// A Countdown of zero or less means unarmed. Otherwise each hit decrements it and the hit that
// reaches zero throws: after Arm(kind, 3) the first two hits leave 2 and 1 and return, the third
// throws, and later hits find 0 and return, so an armed fault fires once.
void TOraFaults::Hit(TOraFault kind) {
  TArmed& armed = FArmed[static_cast<int>(kind)];
  if (armed.Countdown <= 0 || --armed.Countdown > 0) return;
  const String message = armed.Message.empty()
                             ? String("Injected fault: ") + kFaultNames[static_cast<int>(kind)]
                             : armed.Message;
  armed.Message.clear();
  // Fired stays set after the throw, so the outcome can be inspected later.
  armed.Fired = true;
  throw EDatabaseError(message);
}

// ---------------------------------------------------------------------------------------------

struct TOraConnection::TRoutine {
  String Schema;
  String Package;
  String Name;
  TNativeRoutine Native;
  TRoutineInfo Info;
  String Body;

  [[noreturn]] void WrongArguments() const {
    throw EDatabaseError("PLS-00306: wrong number or types of arguments in call to '" + FullName() +
                         "'");
  }

  // Gives "HR.PKG.F" for a package routine and "HR.F" without a package.
  String FullName() const { return Schema + "." + (Package.empty() ? "" : Package + ".") + Name; }
  // A routine returns a cursor when its result type is SYS_REFCURSOR or REF CURSOR, compared
  // ignoring case.
  bool IsCursor() const {
    return SameText(Info.ResultType, "SYS_REFCURSOR") || SameText(Info.ResultType, "REF CURSOR");
  }
};

// Takes ownership of a statement that has not been stepped yet, steps it once and keeps that first
// row pending, so Next hands it back before stepping again. On a step error the constructor
// finalizes the statement itself, because the caller has already released its guard and no
// destructor runs for a constructor that throws.
TOraCursor::TOraCursor(TOraConnection* connection, sqlite3_stmt* statement,
                       const String& describedText)
    : FStatement(statement) {
  const int rc = sqlite3_step(FStatement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    const String message = sqlite3_errmsg(sqlite3_db_handle(FStatement));
    sqlite3_finalize(FStatement);
    throw EDatabaseError(message);
  }
  FPendingRow = rc == SQLITE_ROW;
  FDone = rc == SQLITE_DONE;
  const int count = sqlite3_column_count(FStatement);
  std::vector<String> used;
  for (int i = 0; i < count; ++i) {
    TOraColumn column;
    // Repeated column names get numbered: two columns called ID become ID and ID_1, and a third
    // becomes ID_2 after the loop finds ID and ID_1 taken.
    const String base = UpperCase(sqlite3_column_name(FStatement, i));
    column.Name = base;
    for (int n = 1; std::find(used.begin(), used.end(), column.Name) != used.end(); ++n)
      column.Name = base + "_" + std::to_string(n);
    used.push_back(column.Name);
    const char* declared = sqlite3_column_decltype(FStatement, i);
    // sqlite3_column_decltype gives null for expressions; then ResolveColumnType searches the
    // statement and the views it reads, using the name without any numbered suffix.
    column.DeclaredType = declared ? declared : connection->ResolveColumnType(base, describedText);
    column.Info = OracleTypeInfo(column.DeclaredType);
    if (column.Info.Type == TOraDataType::Unknown) {
      // Nothing declares the type: the first row tells, as far as it can.
      TDateTime date = 0;
      // With no first row the type falls back to VARCHAR2; TypeOf counts an empty text as NULL, so
      // it also falls back to VARCHAR2.
      switch (FPendingRow ? TypeOf(i) : SQLITE_NULL) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
          column.DeclaredType = "NUMBER";
          break;
        case SQLITE_BLOB:
          column.DeclaredType = "BLOB";
          break;
        case SQLITE_TEXT:
          // A text that SqlTextToDateTime can parse types the whole column as DATE, judged from
          // the first row only.
          column.DeclaredType = SqlTextToDateTime(AsText(i), date) ? "DATE" : "VARCHAR2";
          break;
        default:
          column.DeclaredType = "VARCHAR2";
      }
      column.Info = OracleTypeInfo(column.DeclaredType);
    }
    FColumns.push_back(std::move(column));
  }
}

TOraCursor::~TOraCursor() { sqlite3_finalize(FStatement); }

// The first call after construction returns the row the constructor already stepped to, without
// stepping.
bool TOraCursor::Next() {
  if (FPendingRow) {
    FPendingRow = false;
    return true;
  }
  if (FDone) return false;
  const int rc = sqlite3_step(FStatement);
  if (rc == SQLITE_ROW) return true;
  // After an error the cursor also counts as done, so a later Next returns false without stepping
  // again.
  FDone = true;
  if (rc != SQLITE_DONE) throw EDatabaseError(sqlite3_errmsg(sqlite3_db_handle(FStatement)));
  return false;
}

// Raw SQLite storage class, unlike TypeOf, which reports an empty text as NULL.
int TOraCursor::StorageTypeOf(int column) const { return sqlite3_column_type(FStatement, column); }

int TOraCursor::TypeOf(int column) const {
  const int type = sqlite3_column_type(FStatement, column);
  if (type == SQLITE_TEXT && sqlite3_column_bytes(FStatement, column) == 0) return SQLITE_NULL;
  return type;
}

int64_t TOraCursor::AsInt64(int column) const { return sqlite3_column_int64(FStatement, column); }

double TOraCursor::AsDouble(int column) const { return sqlite3_column_double(FStatement, column); }

// The view points into SQLite's memory and stays valid only until the next step, finalize or a
// type conversion of this column.
std::string_view TOraCursor::AsText(int column) const {
  const void* data = sqlite3_column_blob(FStatement, column);
  return {static_cast<const char*>(data),
          static_cast<size_t>(sqlite3_column_bytes(FStatement, column))};
}

// Conversion follows the column's declared or inferred type, so a DATE column yields date
// variants.
Variant TOraCursor::Value(int column) const {
  return ToVariant(sqlite3_column_value(FStatement, column),
                   FColumns[static_cast<size_t>(column)].Info);
}

// ---------------------------------------------------------------------------------------------

TOraConnection::TOraConnection(const String& folder, const String& defaultSchema,
                               std::shared_ptr<TOraFaults> faults)
    : FFolder(folder),
      FDefaultSchema(Upper(defaultSchema)),
      FFaults(faults ? std::move(faults) : std::make_shared<TOraFaults>()) {
  // The folder must be non-blank and an existing directory before the engine is opened; the blank
  // check also makes FFolder.back() below defined.
  if (Trim(folder).empty()) throw EDatabaseError("The database folder (Server) is not set");
  std::error_code error;
  // The error_code overload turns filesystem errors into a false result, so they surface as "not
  // found" rather than as a filesystem exception.
  if (!std::filesystem::is_directory(folder, error))
    throw EDatabaseError("Database folder \"" + folder + "\" not found");
  // The trailing '/' lets SchemaPath join the folder and a file name directly.
  if (FFolder.back() != '/') FFolder += '/';
  // The main database is in memory and only the schema files are attached; SQLITE_OPEN_NOMUTEX
  // leaves the connection without SQLite's own locking, so one thread at a time may use it.
  if (sqlite3_open_v2(":memory:", &FDb,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 can leave FDb null when memory runs out; sqlite3_close_v2 on null does
    // nothing.
    const String message = FDb ? sqlite3_errmsg(FDb) : "out of memory";
    sqlite3_close_v2(FDb);
    throw EDatabaseError("Cannot open the database engine: " + message);
  }
  // A constructor that throws runs no destructor, so every later failure closes the handle here
  // before rethrowing.
  try {
    // Waits up to 5000 milliseconds on a locked schema file before a statement fails as busy.
    sqlite3_busy_timeout(FDb, 5000);
    RegisterOracleFunctions(FDb);
    // Variadic (-1) with this as user data, which CallFromSql reads back; the first SQL argument
    // is the routine name.
    if (sqlite3_create_function(FDb, "ORA_CALL", -1, SQLITE_UTF8, this,
                                &TOraConnection::CallFromSql, nullptr, nullptr) != SQLITE_OK)
      RaiseError();
    // Oracle compares texts with LIKE letter case and all; so does the adapted text.
    Run("PRAGMA case_sensitive_like = ON");
    // A temporary DUAL view gives Evaluate's "SELECT ... FROM DUAL" a single row to read.
    Run("CREATE TEMP VIEW DUAL AS SELECT 'X' AS DUMMY");
    // The default schema is attached at once only when its file exists; otherwise names that need
    // it fail later.
    if (IsSchemaName(FDefaultSchema) && SchemaFileExists(FDefaultSchema))
      AttachSchema(FDefaultSchema);
  } catch (...) {
    sqlite3_close_v2(FDb);
    throw;
  }
}

TOraConnection::~TOraConnection() { sqlite3_close_v2(FDb); }

// Throws the connection's last SQLite message, prefixed with context when one is given.
void TOraConnection::RaiseError(const String& context) const {
  const String message = sqlite3_errmsg(FDb);
  throw EDatabaseError(context.empty() ? message : context + ": " + message);
}

sqlite3_stmt* TOraConnection::Prepare(const String& sql) {
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(FDb, sql.data(), static_cast<int>(sql.size()), &statement, &tail) !=
      SQLITE_OK)
    RaiseError();
  // Text holding only whitespace or comments compiles with SQLITE_OK but no statement, which is
  // refused here.
  if (!statement) throw EDatabaseError("The statement is empty");
  // A second statement after the first would be dropped without a word; refuse it instead.
  const String rest(tail, static_cast<size_t>(sql.data() + sql.size() - tail));
  TSqlTokens t(rest);
  // Only semicolons may follow the first statement: "SELECT 1;" passes, "SELECT 1; SELECT 2" is
  // refused and its compiled statement finalized.
  for (int i = t.NextSig(-1); i < t.Count(); i = t.NextSig(i))
    if (!t.IsSym(i, ';')) {
      sqlite3_finalize(statement);
      throw EDatabaseError("Only one statement can run at a time: " + Trim(rest));
    }
  return statement;
}

void TOraConnection::Run(const String& sql) {
  sqlite3_stmt* statement = Prepare(sql);
  TStatementGuard guard(statement);
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) RaiseError();
}

String TOraConnection::SchemaPath(const String& name) const {
  // The name is upper-cased, so schema "hr" maps to "<folder>HR.db".
  return FFolder + Upper(name) + ".db";
}

bool TOraConnection::SchemaFileExists(const String& name) const {
  std::error_code error;
  return std::filesystem::is_regular_file(SchemaPath(name), error);
}

bool TOraConnection::IsAttached(const String& name) const {
  return FAttached.count(Upper(name)) != 0;
}

void TOraConnection::AttachSchema(const String& name) {
  CheckSchemaName(name);
  const String schema = Upper(name);
  // An already attached schema returns before the FileOpen fault is hit, so that fault counts only
  // real opens.
  if (FAttached.count(schema)) return;
  FFaults->Hit(TOraFault::FileOpen);
  const String path = SchemaPath(schema);
  if (!SchemaFileExists(schema))
    throw EDatabaseError("Schema " + schema + ": database file \"" + path + "\" not found");
  {
    // The path is bound as a parameter; the alias is the checked, quoted schema name.
    sqlite3_stmt* statement = Prepare("ATTACH DATABASE ?1 AS " + Quoted(schema));
    TStatementGuard guard(statement);
    sqlite3_bind_text(statement, 1, path.data(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(statement) != SQLITE_DONE)
      RaiseError("Schema " + schema + ": cannot open \"" + path + "\"");
  }
  try {
    // Reading the schema's sqlite_master makes an unreadable file fail here, inside the try that
    // detaches it again.
    Run("SELECT count(*) FROM " + Quoted(schema) + ".sqlite_master");
    static const char* const catalog[] = {
        "ORA_ROUTINES (PACKAGE_NAME TEXT NOT NULL DEFAULT '', ROUTINE_NAME TEXT NOT NULL, "
        "ROUTINE_KIND TEXT NOT NULL, "
        "RESULT_TYPE TEXT, BODY TEXT NOT NULL, PRIMARY KEY (PACKAGE_NAME, ROUTINE_NAME))",
        "ORA_ROUTINE_ARGS (PACKAGE_NAME TEXT NOT NULL DEFAULT '', ROUTINE_NAME TEXT NOT NULL, "
        "POSITION INTEGER NOT NULL, "
        "ARG_NAME TEXT NOT NULL, DIRECTION TEXT NOT NULL DEFAULT 'IN', DATA_TYPE TEXT NOT NULL, "
        "PRIMARY KEY (PACKAGE_NAME, ROUTINE_NAME, POSITION))",
        "ORA_PACKAGE_VARS (PACKAGE_NAME TEXT NOT NULL, VAR_NAME TEXT NOT NULL, DATA_TYPE TEXT NOT "
        "NULL, VALUE, "
        "PRIMARY KEY (PACKAGE_NAME, VAR_NAME))"};
    // Each of the three catalog tables is created in the attached schema when missing.
    for (const char* table : catalog) {
      const String sql = "CREATE TABLE IF NOT EXISTS " + Quoted(schema) + "." + table;
      sqlite3_stmt* statement = Prepare(sql);
      TStatementGuard guard(statement);
      const int rc = sqlite3_step(statement);
      // A read-only schema simply goes without the tables it lacks.
      if (rc != SQLITE_DONE && rc != SQLITE_READONLY) RaiseError();
    }
  } catch (const EDatabaseError& error) {
    // The DETACH result is ignored so that the first error, wrapped with the schema name and path,
    // is what propagates.
    sqlite3_exec(FDb, ("DETACH DATABASE " + Quoted(schema)).c_str(), nullptr, nullptr, nullptr);
    throw EDatabaseError("Schema " + schema + ": cannot open \"" + path + "\": " + error.Message());
  }
  // Recorded only after success, so a failed attach can be tried again later.
  FAttached.insert(schema);
}

// Only heads that are valid schema names with an existing file are attached; anything else is left
// for SQLite to report when the statement compiles.
void TOraConnection::AttachNamedSchemas(const std::vector<String>& heads) {
  for (const String& head : heads)
    if (!FAttached.count(head) && IsSchemaName(head) && SchemaFileExists(head)) AttachSchema(head);
}

// ParamNames lists the placeholders of the adapted text in order, so placeholder i+1 gets the
// value of the bind with that name; a name listed twice is bound twice from the same bind.
void TOraConnection::BindAll(sqlite3_stmt* statement, const TAdaptedSql& adapted,
                             const TOraBinds& binds) {
  for (size_t i = 0; i < adapted.ParamNames.size(); ++i) {
    const auto found = std::find_if(binds.begin(), binds.end(), [&](const TOraBind& bind) {
      return SameName(bind.Name, adapted.ParamNames[i]);
    });
    if (found == binds.end())
      throw EDatabaseError("Parameter " + adapted.ParamNames[i] + " not found");
    BindVariant(statement, static_cast<int>(i + 1), found->Value);
  }
}

// Validates without running: blocks only resolve the routines they call, and plain SQL is compiled
// and finalized. Either path can attach schema files as a side effect.
void TOraConnection::CheckStatement(const String& sql) {
  if (IsPLSQLText(sql)) {
    for (const TPlsqlStatement& statement : ParsePlsqlBlock(sql))
      if (statement.Kind == TPlsqlStatement::TKind::Call || statement.HasArgs)
        ResolveRoutine(statement.Routine);
    return;
  }
  const TAdaptedSql adapted = AdaptOracleSql(sql);
  AttachNamedSchemas(adapted.NameHeads);
  sqlite3_finalize(Prepare(adapted.Text));
}

std::unique_ptr<TOraCursor> TOraConnection::OpenQuery(const String& sql, const TOraBinds& binds) {
  // The fault is hit before any adapting, attaching or compiling happens.
  FFaults->Hit(TOraFault::Statement);
  const TAdaptedSql adapted = AdaptOracleSql(sql);
  AttachNamedSchemas(adapted.NameHeads);
  sqlite3_stmt* statement = Prepare(adapted.Text);
  TStatementGuard guard(statement);
  // Statements without result columns are refused before any binding.
  if (sqlite3_column_count(statement) == 0) throw EDatabaseError("The statement returns no rows");
  BindAll(statement, adapted, binds);
  // The cursor receives the original sql, not the adapted text, for ResolveColumnType to search;
  // if its constructor throws, it has finalized the released statement itself.
  return std::unique_ptr<TOraCursor>(new TOraCursor(this, guard.Release(), sql));
}

// ---------------------------------------------------------------------------------------------
// PL/SQL blocks.

struct TOraConnection::TBlockRunner {
  TOraConnection& Connection;
  TOraBinds& Binds;

  void Run(const TPlsqlStatement& statement) {
    switch (statement.Kind) {
      case TPlsqlStatement::TKind::Null:
        return;
      case TPlsqlStatement::TKind::Call: {
        // The routine is copied and the result of Call discarded, since a bare call statement
        // assigns nothing.
        const TRoutine routine = Connection.ResolveRoutine(statement.Routine);
        Call(routine, statement, nullptr);
        return;
      }
      case TPlsqlStatement::TKind::Assign:
        Assign(statement);
        return;
    }
  }

  // Tries, in order, a routine call (refusing procedures; C++ routines count as functions), then a
  // package variable when there are no arguments, then the statement's expression.
  void Assign(const TPlsqlStatement& statement) {
    TOraBind& target = BindByName(Binds, statement.Target);
    if (!statement.Routine.empty()) {
      TRoutine routine;
      if (Connection.TryResolveRoutine(statement.Routine, routine)) {
        if (routine.Native == nullptr && !routine.Info.IsFunction)
          throw EDatabaseError("PLS-00222: " + routine.FullName() +
                               " is a procedure, not a function");
        // For a cursor routine the cursor goes to target.Cursor and the value becomes the Null
        // that Invoke returns in that case.
        target.Value = Call(routine, statement, routine.IsCursor() ? &target.Cursor : nullptr);
        return;
      }
      if (!statement.HasArgs && Connection.TryPackageVariable(statement.Routine, target.Value))
        return;
    }
    target.Value = Evaluate({statement.Expression}).front();
  }

  // Builds the argument vector: for stored routines its length is the declared argument count, so
  // omitted trailing arguments stay unassigned; C++ routines get exactly as many as were written.
  Variant Call(const TRoutine& routine, const TPlsqlStatement& statement,
               std::shared_ptr<TOraCursor>* cursor) {
    const bool described = routine.Native == nullptr;
    std::vector<Variant> args(described ? routine.Info.Args.size() : statement.Args.size());
    std::vector<int> positions;
    std::vector<String> expressions;
    std::vector<int> evaluated;
    for (size_t i = 0; i < statement.Args.size(); ++i) {
      const TPlsqlArg& arg = statement.Args[i];
      int position = static_cast<int>(i);
      // A named argument takes the position of the declared argument with that name; C++ routines
      // have no declared arguments, so naming one is refused.
      if (!arg.Name.empty()) {
        const auto& declared = routine.Info.Args;
        const auto found = std::find_if(declared.begin(), declared.end(), [&](const TArgument& a) {
          return SameName(a.Name, arg.Name);
        });
        if (!described || found == declared.end()) routine.WrongArguments();
        position = static_cast<int>(found - declared.begin());
      }
      // Too many arguments are refused: a third positional argument to a routine with two declared
      // ones throws PLS-00306.
      if (position >= static_cast<int>(args.size())) routine.WrongArguments();
      positions.push_back(position);
      // A bind variable argument takes the bind's current value; other arguments are collected and
      // computed together below.
      if (!arg.Param.empty()) {
        args[static_cast<size_t>(position)] = BindByName(Binds, arg.Param).Value;
      } else {
        expressions.push_back(arg.Expression);
        evaluated.push_back(position);
      }
    }
    // One query computes all expressions; evaluated[k] keeps the position of the kth expression so
    // each value lands in its slot.
    if (!expressions.empty()) {
      std::vector<Variant> values = Evaluate(expressions);
      for (size_t k = 0; k < values.size(); ++k)
        args[static_cast<size_t>(evaluated[k])] = std::move(values[k]);
    }
    // Invoke may overwrite slots in args with output values.
    Variant result = Connection.Invoke(routine, args, cursor);
    for (size_t i = 0; i < statement.Args.size(); ++i) {
      const TPlsqlArg& arg = statement.Args[i];
      if (arg.Param.empty()) continue;
      const size_t position = static_cast<size_t>(positions[i]);
      TOraBind& bind = BindByName(Binds, arg.Param);
      // For stored routines the declared direction decides; for C++ routines the bind's own
      // Direction does. Only output and in-out binds are written back.
      const bool output = described
                              ? routine.Info.Args[position].Direction != TOraParamDirection::Input
                              : bind.Direction != TOraParamDirection::Input;
      if (output) bind.Value = args[position];
    }
    return result;
  }

  // Values of SQL expressions, read in one SELECT with the block's bind variables.
  std::vector<Variant> Evaluate(const std::vector<String>& expressions) {
    // The expressions {"1+1", "'A'"} give "SELECT 1+1, 'A' FROM DUAL".
    String sql = "SELECT ";
    for (size_t i = 0; i < expressions.size(); ++i) sql += (i ? ", " : "") + expressions[i];
    std::unique_ptr<TOraCursor> cursor = Connection.OpenQuery(sql + " FROM DUAL", Binds);
    std::vector<Variant> values;
    // The result of Next is not checked; DUAL supplies one row.
    cursor->Next();
    for (int i = 0; i < cursor->ColumnCount(); ++i) values.push_back(cursor->Value(i));
    return values;
  }
};

// Blocks report 0; plain statements report sqlite3_changes64, which after a statement other than
// INSERT, UPDATE or DELETE still holds the count of the last such statement.
int64_t TOraConnection::Execute(const String& sql, TOraBinds& binds) {
  if (IsPLSQLText(sql)) {
    // Hit once for the whole block; each stored routine statement hits it again inside Invoke.
    FFaults->Hit(TOraFault::Statement);
    const std::vector<TPlsqlStatement> statements = ParsePlsqlBlock(sql);
    // The savepoint makes the block all-or-nothing: any exception rolls back every statement of
    // the block.
    RunInSavepoint([&] {
      TBlockRunner runner{*this, binds};
      for (const TPlsqlStatement& statement : statements) runner.Run(statement);
    });
    return 0;
  }
  FFaults->Hit(TOraFault::Statement);
  const TAdaptedSql adapted = AdaptOracleSql(sql);
  AttachNamedSchemas(adapted.NameHeads);
  sqlite3_stmt* statement = Prepare(adapted.Text);
  TStatementGuard guard(statement);
  BindAll(statement, adapted, binds);
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) RaiseError();
  return sqlite3_changes64(FDb);
}

void TOraConnection::RunInSavepoint(const std::function<void()>& work) {
  // Names follow nesting depth: a block calling into a nested savepoint uses ORA_CALL_1 then
  // ORA_CALL_2, and the Finally decrement lets the next outer call reuse ORA_CALL_1.
  const String name = "ORA_CALL_" + std::to_string(++FSavepoints);
  Finally leave([&] { --FSavepoints; });
  // Outside a transaction SQLite's SAVEPOINT opens one, and releasing that outermost savepoint
  // commits it.
  Run("SAVEPOINT " + name);
  try {
    work();
  } catch (...) {
    // Rollback and release results are ignored so the original exception is what propagates.
    sqlite3_exec(FDb, ("ROLLBACK TO " + name).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(FDb, ("RELEASE " + name).c_str(), nullptr, nullptr, nullptr);
    throw;
  }
  Run("RELEASE " + name);
}

// ---------------------------------------------------------------------------------------------
// Routines.

void TOraConnection::RegisterRoutine(const String& qualifiedName, TNativeRoutine routine) {
  // Keys are upper-cased: registering "pkg.fn" stores "PKG.FN", which FindRoutine later builds
  // from upper-cased name parts.
  FNative[UpperCase(qualifiedName)] = std::move(routine);
}

void TOraConnection::UnregisterRoutine(const String& qualifiedName) {
  FNative.erase(UpperCase(qualifiedName));
}

bool TOraConnection::FindRoutine(const String& schema, const String& package, const String& name,
                                 TRoutine& routine) {
  // Tries the fully qualified key and then the package-qualified one; with schema HR, no package
  // and name F the keys are "HR..F" and ".F".
  routine = TRoutine{schema, package, name, nullptr, {}, String()};
  for (const String& key : {schema + "." + package + "." + name, package + "." + name}) {
    const auto native = FNative.find(key);
    if (native != FNative.end()) {
      routine.Native = native->second;
      // C++ routines always count as functions; they declare no arguments.
      routine.Info.IsFunction = true;
      return true;
    }
  }
  // Catalog lookups need a valid schema name; the schema is attached on first use when its file
  // exists, otherwise the routine is not found.
  if (!IsSchemaName(schema)) return false;
  if (!FAttached.count(schema)) {
    if (!SchemaFileExists(schema)) return false;
    AttachSchema(schema);
  }
  sqlite3_stmt* statement = nullptr;
  const String head =
      "SELECT ROUTINE_KIND, RESULT_TYPE, BODY FROM " + Quoted(schema) +
      ".ORA_ROUTINES WHERE PACKAGE_NAME = ?1 COLLATE NOCASE AND ROUTINE_NAME = ?2 COLLATE NOCASE";
  // A schema whose catalog cannot be read, such as a read-only one without the tables, simply has
  // no routines.
  if (sqlite3_prepare_v2(FDb, head.c_str(), -1, &statement, nullptr) != SQLITE_OK) return false;
  {
    TStatementGuard guard(statement);
    sqlite3_bind_text(statement, 1, package.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    // No catalog row means not found; matching ignores case on both package and routine name.
    if (sqlite3_step(statement) != SQLITE_ROW) return false;
    routine.Info.IsFunction = SameText(Trim(ColumnText(statement, 0)), "FUNCTION");
    routine.Info.ResultType = Trim(ColumnText(statement, 1));
    routine.Body = ColumnText(statement, 2);
  }
  const String args = "SELECT ARG_NAME, DIRECTION, DATA_TYPE FROM " + Quoted(schema) +
                      ".ORA_ROUTINE_ARGS WHERE PACKAGE_NAME = ?1 COLLATE NOCASE AND ROUTINE_NAME = "
                      "?2 COLLATE NOCASE ORDER BY POSITION";
  // If the argument table cannot be read, the routine is found with no declared arguments.
  if (sqlite3_prepare_v2(FDb, args.c_str(), -1, &statement, nullptr) != SQLITE_OK) return true;
  TStatementGuard guard(statement);
  sqlite3_bind_text(statement, 1, package.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 2, name.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    // Direction texts "OUT" and "IN OUT" are recognised after trimming and upper-casing; any other
    // text counts as input.
    const String direction = Upper(ColumnText(statement, 1));
    routine.Info.Args.push_back({Upper(ColumnText(statement, 0)),
                                 direction == "OUT"      ? TOraParamDirection::Output
                                 : direction == "IN OUT" ? TOraParamDirection::InputOutput
                                                         : TOraParamDirection::Input,
                                 Trim(ColumnText(statement, 2))});
  }
  return true;
}

// The parts of a routine or package name: identifiers, the first of three a schema. Anything
// else is refused before it can reach a statement.
static std::vector<String> CheckedNameParts(const String& name) {
  std::vector<String> parts = SplitName(name);
  if (parts.size() > 3 || !std::all_of(parts.begin(), parts.end(), IsSchemaName))
    throw EDatabaseError("Invalid name \"" + name +
                         "\": only letters, digits, \"_\", \"$\" and \"#\" are allowed");
  return parts;
}

// Resolution order: three parts name schema, package and routine; two parts try the default
// schema's package first, then a standalone routine in the named schema, so "PKG.F" with default
// HR tries HR.PKG.F, then schema PKG routine F; one part looks for a standalone routine in the
// default schema.
bool TOraConnection::TryResolveRoutine(const String& name, TRoutine& routine) {
  const std::vector<String> parts = CheckedNameParts(name);
  if (parts.size() == 3) return FindRoutine(parts[0], parts[1], parts[2], routine);
  if (parts.size() == 2)
    return FindRoutine(FDefaultSchema, parts[0], parts[1], routine) ||
           FindRoutine(parts[0], String(), parts[1], routine);
  if (parts.size() == 1) return FindRoutine(FDefaultSchema, String(), parts[0], routine);
  return false;
}

TOraConnection::TRoutine TOraConnection::ResolveRoutine(const String& name) {
  TRoutine routine;
  if (!TryResolveRoutine(name, routine))
    throw EDatabaseError("PLS-00201: identifier '" + UpperCase(name) + "' must be declared");
  return routine;
}

Variant TOraConnection::Invoke(const TRoutine& routine, std::vector<Variant>& args,
                               std::shared_ptr<TOraCursor>* cursor) {
  // The fault is hit once per call, before C++ and stored routines part ways.
  FFaults->Hit(TOraFault::RoutineCall);
  if (routine.Native) {
    if (cursor) throw EDatabaseError(routine.FullName() + ": a C++ routine returns no cursor");
    return routine.Native(args);
  }
  const std::vector<TArgument>& declared = routine.Info.Args;
  // Output-only slots are cleared so the body never sees the caller's previous value.
  for (size_t i = 0; i < declared.size() && i < args.size(); ++i)
    if (declared[i].Direction == TOraParamDirection::Output) args[i] = Null();
  const String body =
      ExpandSqlMacros(routine.Body, [&](std::string_view macro) -> std::optional<String> {
        if (SameName(macro, "OWNER")) return routine.Schema;
        return std::nullopt;
      });
  const std::vector<String> statements = SplitStatements(body);
  Variant result = Null();
  for (size_t s = 0; s < statements.size(); ++s) {
    FFaults->Hit(TOraFault::Statement);
    sqlite3_stmt* statement = nullptr;
    // Body statements are compiled directly, without AdaptOracleSql, so they must be SQLite SQL;
    // each one also hits the Statement fault.
    if (sqlite3_prepare_v2(FDb, statements[s].c_str(), -1, &statement, nullptr) != SQLITE_OK)
      RaiseError(routine.FullName());
    TStatementGuard guard(statement);
    // Named parameters such as ":TOTAL" lose their first character and are matched against
    // declared arguments ignoring case; unknown names throw, and declared arguments beyond the
    // args vector bind as NULL.
    for (int p = 1; p <= sqlite3_bind_parameter_count(statement); ++p) {
      const char* raw = sqlite3_bind_parameter_name(statement, p);
      const String name = raw ? String(raw + 1) : String();
      const auto found = std::find_if(declared.begin(), declared.end(),
                                      [&](const TArgument& a) { return SameName(a.Name, name); });
      if (found == declared.end())
        throw EDatabaseError(routine.FullName() + ": unknown argument :" + name);
      const size_t index = static_cast<size_t>(found - declared.begin());
      BindVariant(statement, p, index < args.size() ? args[index] : Null());
    }
    // Only the last statement can yield a cursor, a function result or output values.
    const bool last = s + 1 == statements.size();
    if (last && cursor) {
      *cursor = std::shared_ptr<TOraCursor>(new TOraCursor(this, guard.Release(), statements[s]));
      return Null();
    }
    int rc = sqlite3_step(statement);
    // From the first row of the last statement, a function takes column 0 as its result, typed by
    // ResultType; a procedure fills each out or in-out argument from the column with its name, so
    // "SELECT sum(x) AS total" sets an OUT argument TOTAL.
    if (last && rc == SQLITE_ROW) {
      if (routine.Info.IsFunction) {
        result =
            ToVariant(sqlite3_column_value(statement, 0), OracleTypeInfo(routine.Info.ResultType));
      } else {
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
          for (size_t a = 0; a < declared.size() && a < args.size(); ++a)
            if (declared[a].Direction != TOraParamDirection::Input &&
                SameName(declared[a].Name, sqlite3_column_name(statement, c)))
              args[a] = ToVariant(sqlite3_column_value(statement, c),
                                  OracleTypeInfo(declared[a].DataType));
      }
      // Remaining rows are left unread; the guard finalizes the statement.
      continue;
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
    // The routine's own message (RAISE_APPLICATION_ERROR) reaches the caller as it is.
    if (rc != SQLITE_DONE) RaiseError();
  }
  // A cursor was requested but the body had no statement to supply it.
  if (cursor)
    throw EDatabaseError(routine.FullName() + ": the routine has no statement to return a cursor");
  return result;
}

// Body of the ORA_CALL function: argv[0] names the routine, the other arguments are converted with
// the declared argument types, and the routine runs within the calling SQL statement, without a
// savepoint of its own.
void TOraConnection::CallFromSql(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto* self = static_cast<TOraConnection*>(sqlite3_user_data(ctx));
  try {
    const char* name = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const TRoutine routine = self->ResolveRoutine(name ? name : "");
    // Procedures are refused; C++ routines count as functions and pass.
    if (!routine.Info.IsFunction)
      throw EDatabaseError("ORA-00904: " + routine.FullName() + " is a procedure, not a function");
    if (routine.IsCursor())
      throw EDatabaseError("ORA-00932: " + routine.FullName() +
                           " returns a cursor, which SQL cannot use here");
    std::vector<Variant> args;
    for (int i = 1; i < argc; ++i) {
      const size_t position = static_cast<size_t>(i - 1);
      // Arguments beyond the declared ones, as for C++ routines, get a default TOraTypeInfo.
      const TOraTypeInfo info = position < routine.Info.Args.size()
                                    ? OracleTypeInfo(routine.Info.Args[position].DataType)
                                    : TOraTypeInfo{};
      args.push_back(ToVariant(argv[i], info));
    }
    // Stored routines refuse extra arguments; C++ routines accept any number.
    if (routine.Native == nullptr && args.size() > routine.Info.Args.size())
      routine.WrongArguments();
    // Missing trailing arguments are padded with empty variants up to the declared count.
    args.resize(std::max(args.size(), routine.Info.Args.size()));
    ResultVariant(ctx, self->Invoke(routine, args, nullptr));
  } catch (const Exception& error) {
    sqlite3_result_error(ctx, error.Message().c_str(), -1);
  } catch (const std::exception& error) {
    sqlite3_result_error(ctx, error.what(), -1);
  }
}

TOraConnection::TRoutineInfo TOraConnection::DescribeRoutine(const String& name) {
  // Resolving can attach a schema file, as any routine lookup can.
  return ResolveRoutine(name).Info;
}

Variant TOraConnection::CallFunction(const String& name, std::vector<Variant> args) {
  const TRoutine routine = ResolveRoutine(name);
  // C++ routines pass the procedure check, since they count as functions.
  if (!routine.Native && !routine.Info.IsFunction)
    throw EDatabaseError("PLS-00222: " + routine.FullName() + " is a procedure, not a function");
  if (!routine.Native) args.resize(std::max(args.size(), routine.Info.Args.size()));
  Variant result;
  // The call runs in its own savepoint, so changes it makes are undone if it throws.
  RunInSavepoint([&] { result = Invoke(routine, args, nullptr); });
  return result;
}

// args is in and out: after the call, output slots hold the values the routine set.
void TOraConnection::CallProcedure(const String& name, std::vector<Variant>& args) {
  const TRoutine routine = ResolveRoutine(name);
  if (!routine.Native) {
    if (args.size() > routine.Info.Args.size()) routine.WrongArguments();
    // For stored routines args is sized to the declared count, so output slots exist even if the
    // caller passed fewer values.
    args.resize(routine.Info.Args.size());
  }
  RunInSavepoint([&] { Invoke(routine, args, nullptr); });
}

bool TOraConnection::TryPackageVariable(const String& qualifiedName, Variant& value) {
  std::vector<String> parts = CheckedNameParts(qualifiedName);
  // "PKG.VAR" becomes default schema, PKG, VAR; a single part, or a first part that is not a
  // schema name, gives false.
  if (parts.size() == 2) parts.insert(parts.begin(), FDefaultSchema);
  if (parts.size() != 3 || !IsSchemaName(parts[0])) return false;
  if (!FAttached.count(parts[0])) {
    if (!SchemaFileExists(parts[0])) return false;
    AttachSchema(parts[0]);
  }
  const String sql =
      "SELECT DATA_TYPE, VALUE FROM " + Quoted(parts[0]) +
      ".ORA_PACKAGE_VARS WHERE PACKAGE_NAME = ?1 COLLATE NOCASE AND VAR_NAME = ?2 COLLATE NOCASE";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(FDb, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return false;
  TStatementGuard guard(statement);
  sqlite3_bind_text(statement, 1, parts[1].c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 2, parts[2].c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(statement) != SQLITE_ROW) return false;
  // The value is converted with its own stored DATA_TYPE, so a DATE variable comes back as a date.
  value = ToVariant(sqlite3_column_value(statement, 1), OracleTypeInfo(ColumnText(statement, 0)));
  return true;
}

Variant TOraConnection::PackageVariable(const String& package, const String& variable) {
  Variant value;
  // Throws when the variable is absent, naming both parts upper-cased.
  if (!TryPackageVariable(package + "." + variable, value))
    throw EDatabaseError("Variable " + UpperCase(variable) + " is not declared in package " +
                         UpperCase(package));
  return value;
}

// ---------------------------------------------------------------------------------------------
// Column types that nothing declares: the select lists of the statement and of the views it reads.

String TOraConnection::ResolveColumnType(const String& column, const String& describedText) {
  struct TSource {
    String Text;
    String Schema;
  };
  // Breadth-first search: the statement comes first, then views it reads, then views those read;
  // the first select item with exactly this name and a non-empty type wins.
  std::vector<TSource> sources{{describedText, FDefaultSchema}};
  std::set<String> seen;
  // The statement first, then the views it names, then the views those name (three levels).
  for (size_t level = 0, begin = 0; level < 4 && begin < sources.size(); ++level) {
    const size_t end = sources.size();
    for (size_t s = begin; s < end; ++s) {
      for (const TSelectItemType& item : SelectItemTypes(sources[s].Text))
        if (item.Name == column && !item.Type.empty()) return item.Type;
      TSqlTokens t(sources[s].Text);
      for (int i = 0; i < t.Count(); ++i) {
        // A name right after a dot is the second half of a qualified name, already handled at its
        // first half.
        if (!t.IsName(i) || t.IsSym(t.PrevSig(i), '.')) continue;
        String schema = sources[s].Schema, view = t.NameAt(i);
        const int dot = t.NextSig(i);
        // "HR.EMP_V" names schema HR and view EMP_V; an unqualified name counts only after FROM,
        // JOIN or a comma and takes the schema of the text it appears in, so names inside an HR
        // view resolve in HR.
        if (t.IsSym(dot, '.') && t.IsName(t.NextSig(dot))) {
          schema = t.NameAt(i);
          view = t.NameAt(t.NextSig(dot));
        } else if (!t.IsWord(t.PrevSig(i), "FROM") && !t.IsWord(t.PrevSig(i), "JOIN") &&
                   !t.IsSym(t.PrevSig(i), ',')) {
          continue;
        }
        // Only attached schemas are searched, and each view only once, so views reading each other
        // cannot loop.
        if (!FAttached.count(schema) || !seen.insert(schema + "." + view).second) continue;
        const String sql = "SELECT sql FROM " + Quoted(schema) +
                           ".sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE";
        sqlite3_stmt* statement = nullptr;
        // A schema whose catalog cannot be read is skipped rather than failing the cursor.
        if (sqlite3_prepare_v2(FDb, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) continue;
        TStatementGuard guard(statement);
        sqlite3_bind_text(statement, 1, view.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW)
          sources.push_back({ColumnText(statement, 0), schema});
      }
    }
    // The next pass starts at the views this pass added.
    begin = end;
  }
  // An empty result sends TOraCursor to infer the type from the first row.
  return String();
}

// ---------------------------------------------------------------------------------------------

void TOraConnection::StartTransaction() {
  // Nesting is refused; InTransaction is also true inside a RunInSavepoint that opened the
  // transaction.
  if (InTransaction()) throw EDatabaseError("A transaction is already active");
  Run("BEGIN");
}

// Outside a transaction this does nothing, and the Commit fault is hit only when there is
// something to commit.
void TOraConnection::Commit() {
  if (!InTransaction()) return;
  FFaults->Hit(TOraFault::Commit);
  Run("COMMIT");
}

void TOraConnection::Rollback() {
  if (!InTransaction()) return;
  Run("ROLLBACK");
}

// SQLite leaves autocommit mode while a transaction is open, whether started by BEGIN or by an
// outermost SAVEPOINT.
bool TOraConnection::InTransaction() const { return sqlite3_get_autocommit(FDb) == 0; }
