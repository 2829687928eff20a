#pragma once
#include <QString>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// The SQLite library, loaded at run time from a file of our choosing. Only the
// entry points this program calls are typed; every required one is looked up
// so that an unsuitable library is refused at start-up, not halfway through a
// user action.
class SqliteLibrary
{
public:
    using OpenFn = int (*)(const char *, sqlite3 **);
    using CloseFn = int (*)(sqlite3 *);
    using ErrMsgFn = const char *(*)(sqlite3 *);
    using ErrCodeFn = int (*)(sqlite3 *);
    using ErrStrFn = const char *(*)(int);
    using Prepare16Fn = int (*)(sqlite3 *, const void *, int, sqlite3_stmt **, const void **);
    using StepFn = int (*)(sqlite3_stmt *);
    using FinalizeFn = int (*)(sqlite3_stmt *);
    using ColumnCountFn = int (*)(sqlite3_stmt *);
    using ColumnNameFn = const char *(*)(sqlite3_stmt *, int);
    using ColumnTypeFn = int (*)(sqlite3_stmt *, int);
    using ColumnBlobFn = const void *(*)(sqlite3_stmt *, int);
    using ColumnBytesFn = int (*)(sqlite3_stmt *, int);
    using ColumnInt64Fn = long long (*)(sqlite3_stmt *, int);
    using ColumnDoubleFn = double (*)(sqlite3_stmt *, int);
    using BindBlobFn = int (*)(sqlite3_stmt *, int, const void *, int, void (*)(void *));
    using BindTextFn = int (*)(sqlite3_stmt *, int, const char *, int, void (*)(void *));
    using BindInt64Fn = int (*)(sqlite3_stmt *, int, long long);
    using BindDoubleFn = int (*)(sqlite3_stmt *, int, double);
    using BindNullFn = int (*)(sqlite3_stmt *, int);
    using BindCountFn = int (*)(sqlite3_stmt *);
    using BusyTimeoutFn = int (*)(sqlite3 *, int);
    using KeyFn = int (*)(sqlite3 *, const void *, int);
    using ChangesFn = int (*)(sqlite3 *);
    using AutocommitFn = int (*)(sqlite3 *);

    OpenFn open = nullptr;
    CloseFn close = nullptr;
    ErrMsgFn errmsg = nullptr;
    ErrCodeFn errcode = nullptr;
    Prepare16Fn prepare16_v2 = nullptr;
    StepFn step = nullptr;
    FinalizeFn finalize = nullptr;
    ColumnCountFn column_count = nullptr;
    ColumnNameFn column_name = nullptr;
    ColumnNameFn column_decltype = nullptr;
    ColumnTypeFn column_type = nullptr;
    ColumnBlobFn column_blob = nullptr;
    ColumnBytesFn column_bytes = nullptr;
    ColumnInt64Fn column_int64 = nullptr;
    ColumnDoubleFn column_double = nullptr;
    BindBlobFn bind_blob = nullptr;
    BindTextFn bind_text = nullptr;
    BindInt64Fn bind_int64 = nullptr;
    BindDoubleFn bind_double = nullptr;
    BindNullFn bind_null = nullptr;
    BindCountFn bind_parameter_count = nullptr;
    BusyTimeoutFn busy_timeout = nullptr;
    ChangesFn changes = nullptr;
    // Optional entry points: absent in builds without encryption.
    KeyFn key = nullptr;
    AutocommitFn get_autocommit = nullptr;

    // Loads the library at the given path; throws SqliteLoadError on failure.
    // The file's headers are checked first: the dynamic loader dies with a
    // bus error on a truncated library instead of reporting it.
    static void Load(const QString &path);
    // What makes the file unfit for loading (missing, not a shared library
    // for this machine, cut short), or an empty text when it looks whole.
    static QString CheckLibraryFile(const QString &path);
    static void Unload();
    static bool IsLoaded();
    static const SqliteLibrary &Get();  // throws when nothing is loaded
};

class SqliteLoadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
