/* A library that offers only part of the SQLite interface. */
int sqlite3_open(const char *name, void **db) { (void)name; (void)db; return 1; }
