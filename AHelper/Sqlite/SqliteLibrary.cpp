/*
 * Loads a SQLite shared library with dlopen after checking its ELF headers, makes sure every entry
 * point in kRequired exists, and publishes typed function pointers through one process-wide Loaded
 * object. Load checks the file, unloads any earlier library, opens the new one, looks up every
 * required name, binds the typed subset and only then sets g_loaded. A failed file check leaves an
 * earlier library in place; a failure after Unload leaves none loaded. Get hands out the pointers
 * and throws while nothing is loaded.
 */
#include "AHelper/Sqlite/SqliteLibrary.h"
#include "AHelper/Sqlite/Database.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <elf.h>
#include <memory>
#include <cstring>
#include <type_traits>

namespace {

// The SQLite C interface a usable library must offer.
const char *const kRequired[] = {
    "sqlite3_open", "sqlite3_open16", "sqlite3_close", "sqlite3_exec", "sqlite3_libversion",
    "sqlite3_errmsg", "sqlite3_errcode", "sqlite3_free", "sqlite3_get_table", "sqlite3_free_table",
    "sqlite3_complete", "sqlite3_last_insert_rowid", "sqlite3_interrupt", "sqlite3_busy_handler",
    "sqlite3_busy_timeout", "sqlite3_changes", "sqlite3_total_changes", "sqlite3_prepare",
    "sqlite3_prepare_v2", "sqlite3_prepare16", "sqlite3_prepare16_v2", "sqlite3_bind_blob",
    "sqlite3_bind_text", "sqlite3_bind_text16", "sqlite3_bind_double", "sqlite3_bind_int",
    "sqlite3_bind_int64", "sqlite3_bind_null", "sqlite3_clear_bindings",
    "sqlite3_bind_parameter_index", "sqlite3_bind_parameter_name", "sqlite3_bind_parameter_count",
    "sqlite3_column_count", "sqlite3_column_name", "sqlite3_column_name16",
    "sqlite3_column_decltype", "sqlite3_column_decltype16", "sqlite3_step", "sqlite3_data_count",
    "sqlite3_memory_used", "sqlite3_column_blob", "sqlite3_column_bytes", "sqlite3_column_bytes16",
    "sqlite3_column_double", "sqlite3_column_int", "sqlite3_column_text", "sqlite3_column_text16",
    "sqlite3_column_type", "sqlite3_column_int64", "sqlite3_finalize", "sqlite3_reset",
    "sqlite3_backup_init", "sqlite3_backup_step", "sqlite3_backup_finish",
    "sqlite3_backup_remaining", "sqlite3_backup_pagecount", "sqlite3_enable_shared_cache",
    "sqlite3_create_collation", "sqlite3_create_collation16", "sqlite3_create_function",
    "sqlite3_result_blob", "sqlite3_result_double", "sqlite3_result_error",
    "sqlite3_result_error16", "sqlite3_result_int", "sqlite3_result_int64", "sqlite3_result_null",
    "sqlite3_result_text", "sqlite3_result_text16", "sqlite3_result_text16be",
    "sqlite3_result_text16le", "sqlite3_result_value", "sqlite3_user_data",
    "sqlite3_aggregate_context", "sqlite3_value_blob", "sqlite3_value_bytes",
    "sqlite3_value_bytes16", "sqlite3_value_double", "sqlite3_value_int", "sqlite3_value_int64",
    "sqlite3_value_text", "sqlite3_value_text16", "sqlite3_value_text16be",
    "sqlite3_value_text16le", "sqlite3_value_type", "sqlite3_set_authorizer",
    "sqlite3_update_hook",
};

// Keeps the handle and the pointers taken from it together, so destroying a Loaded (resetting
// g_loaded, or dropping a half-built one in Load) closes the library along with its pointers.
struct Loaded
{
    void *handle = nullptr;
    SqliteLibrary api;
    ~Loaded()
    {
        if (handle)
            dlclose(handle);
    }
};

// Null until a Load succeeds, and again after Unload.
std::unique_ptr<Loaded> g_loaded;

// Throws SqliteLoadError naming the symbol, so a library without any required entry point is
// refused during Load.
void *required(void *handle, const char *name)
{
    void *p = dlsym(handle, name);
    if (!p)
        throw SqliteLoadError(QStringLiteral("Cannot get procedure \"%1\" address.")
                                  .arg(QLatin1String(name))
                                  .toStdString());
    return p;
}

template <typename Fn>
void bind(void *handle, Fn &target, const char *name)
{
    // Casts the untyped address from dlsym to the function-pointer type of the field being set.
    target = reinterpret_cast<Fn>(required(handle, name));
}

template <typename Fn>
void bindOptional(void *handle, Fn &target, const char *name)
{
    // A missing symbol leaves the field null; callers must test it, as the start-up check does for
    // key.
    target = reinterpret_cast<Fn>(dlsym(handle, name));
}

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#else
// With -1 the machine comparison in CheckLibraryFile is skipped on other architectures.
constexpr int kMachine = -1;  // not checked
#endif
using Ehdr = std::conditional_t<sizeof(void *) == 8, Elf64_Ehdr, Elf32_Ehdr>;
using Phdr = std::conditional_t<sizeof(void *) == 8, Elf64_Phdr, Elf32_Phdr>;
// The ELF class must match the pointer size of this build, so a 32-bit library is refused by a
// 64-bit program, and the other way round.
constexpr unsigned char kClass = sizeof(void *) == 8 ? ELFCLASS64 : ELFCLASS32;

// True when [offset, offset + length) lies inside a file of the given size.
bool within(quint64 offset, quint64 length, quint64 size)
{
    // Subtracting only after offset <= size is known means no sum can wrap. For example, offset
    // 90, length 20 and size 100 fail because 20 > 10.
    return offset <= size && length <= size - offset;
}

}  // namespace

QString SqliteLibrary::CheckLibraryFile(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        return QStringLiteral("the file does not exist");
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("the file cannot be read: %1").arg(f.errorString());
    const quint64 size = quint64(f.size());
    Ehdr eh {};
    // Files shorter than an ELF header are refused before any read.
    if (size < sizeof eh || f.read(reinterpret_cast<char *>(&eh), sizeof eh) != qint64(sizeof eh))
        return QStringLiteral("the file is too short to be a library (%1 bytes)").arg(size);
    if (memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("the file is not a shared library");
    // Only shared objects (ET_DYN) of this class and machine pass.
    if (eh.e_ident[EI_CLASS] != kClass || eh.e_type != ET_DYN || (kMachine >= 0 && eh.e_machine != kMachine))
        return QStringLiteral("the file is not a shared library for this machine");
    // The loop below reads entries of sizeof(Phdr), so any other entry size, or no program headers
    // at all, is refused.
    if (eh.e_phentsize != sizeof(Phdr) || eh.e_phnum == 0
        || !within(eh.e_phoff, quint64(eh.e_phnum) * sizeof(Phdr), size))
        return QStringLiteral("the file is cut short (its program headers lie beyond its %1 bytes)").arg(size);
    // Section headers are checked only when the file has them (a nonzero offset).
    if (eh.e_shoff != 0 && !within(eh.e_shoff, quint64(eh.e_shnum) * eh.e_shentsize, size))
        return QStringLiteral("the file is cut short (its section headers lie beyond its %1 bytes)").arg(size);
    if (!f.seek(qint64(eh.e_phoff)))
        return QStringLiteral("the file cannot be read");
    for (int i = 0; i < eh.e_phnum; ++i) {
        Phdr ph {};
        if (f.read(reinterpret_cast<char *>(&ph), sizeof ph) != qint64(sizeof ph))
            return QStringLiteral("the file cannot be read");
        // Only PT_LOAD segments must lie wholly in the file, since those are the ones the loader
        // maps.
        if (ph.p_type == PT_LOAD && !within(ph.p_offset, ph.p_filesz, size))
            return QStringLiteral("the file is cut short (a segment lies beyond its %1 bytes)").arg(size);
    }
    return QString();
}

void SqliteLibrary::Load(const QString &path)
{
    const QString problem = CheckLibraryFile(path);
    if (!problem.isEmpty())
        throw SqliteLoadError(QStringLiteral("Cannot load the SQLite library %1: %2").arg(path, problem).toStdString());
    // The loader hands back a library already loaded under the same name,
    // even when the file has been replaced since: let the old one go first.
    Unload();
    auto loaded = std::make_unique<Loaded>();
    // Opened by canonical path, so symbolic links resolve to the real file. RTLD_NOW resolves
    // every symbol now instead of at first call, and RTLD_LOCAL keeps the library's symbols out of
    // the global namespace.
    loaded->handle = dlopen(QFile::encodeName(QFileInfo(path).canonicalFilePath()).constData(), RTLD_NOW | RTLD_LOCAL);
    // Here the handle is null, so dropping loaded closes nothing, and g_loaded stays empty after
    // the Unload above.
    if (!loaded->handle)
        throw SqliteLoadError(QStringLiteral("Cannot load the SQLite library %1: %2")
                                  .arg(path, QString::fromLocal8Bit(dlerror()))
                                  .toStdString());
    void *h = loaded->handle;
    // Names that are not bound below are looked up as well. A miss throws, and loaded then closes
    // the handle as it goes out of scope.
    for (const char *name : kRequired)
        required(h, name);
    SqliteLibrary &a = loaded->api;
    bind(h, a.open, "sqlite3_open");
    bind(h, a.close, "sqlite3_close");
    bind(h, a.errmsg, "sqlite3_errmsg");
    bind(h, a.errcode, "sqlite3_errcode");
    bind(h, a.prepare16_v2, "sqlite3_prepare16_v2");
    bind(h, a.step, "sqlite3_step");
    bind(h, a.finalize, "sqlite3_finalize");
    bind(h, a.column_count, "sqlite3_column_count");
    bind(h, a.column_name, "sqlite3_column_name");
    bind(h, a.column_decltype, "sqlite3_column_decltype");
    bind(h, a.column_type, "sqlite3_column_type");
    bind(h, a.column_blob, "sqlite3_column_blob");
    bind(h, a.column_bytes, "sqlite3_column_bytes");
    bind(h, a.column_int64, "sqlite3_column_int64");
    bind(h, a.column_double, "sqlite3_column_double");
    bind(h, a.bind_blob, "sqlite3_bind_blob");
    bind(h, a.bind_text, "sqlite3_bind_text");
    bind(h, a.bind_int64, "sqlite3_bind_int64");
    bind(h, a.bind_double, "sqlite3_bind_double");
    bind(h, a.bind_null, "sqlite3_bind_null");
    bind(h, a.bind_parameter_count, "sqlite3_bind_parameter_count");
    bind(h, a.busy_timeout, "sqlite3_busy_timeout");
    bind(h, a.changes, "sqlite3_changes");
    // These two may be null; every other field is non-null once Load returns.
    bindOptional(h, a.key, "sqlite3_key");
    bindOptional(h, a.get_autocommit, "sqlite3_get_autocommit");
    // The pointers are published only after every bind has succeeded.
    g_loaded = std::move(loaded);
}

void SqliteLibrary::Unload()
{
    // Connections are closed while the old library's functions still exist; the reset that follows
    // runs dlclose.
    Database::CloseAll();
    g_loaded.reset();
}

bool SqliteLibrary::IsLoaded()
{
    return g_loaded != nullptr;
}

const SqliteLibrary &SqliteLibrary::Get()
{
    if (!g_loaded)
        throw SqliteLoadError("The SQLite library is not loaded");
    return g_loaded->api;
}
