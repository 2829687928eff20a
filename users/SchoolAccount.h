#pragma once
#include <QString>

// The server account (LOGIN role) of an examinee is named after the
// examinee's name, so that the login can find it before it is connected:
// "examinee_" and the first 24 hex digits of the SHA-256 of the name,
// trimmed and in Unicode normal form NFKC. The schema's function
// trainer.role_name_for computes the same name on the server.
QString SchoolRoleName(const QString &name);
