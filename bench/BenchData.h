// The data the benchmarks run on: sizes from the environment and schema files made once per size
// in the temporary folder, so that repeated runs measure the same rows without rebuilding them.
#pragma once

#include "platform/rtl/Strings.h"

// The rows the variable asks for, or the default when it is unset or empty.
int BenchRows(const char* variable, int fallback);

// $TMPDIR/rod-bench-<name>-<rows>/ holding <schema>.db, made by the script (one transaction,
// not synced) when the file is not there yet.
String BenchSchemaFolder(const String& name, int rows, const String& schema, const String& script);
