#include "users/LearnerRecord.h"
#include "users/SqliteLearnerRecord.h"

namespace {
LearnerRecord *g_record = nullptr;
}

void SetLearnerRecord(LearnerRecord *record)
{
    g_record = record;
}

LearnerRecord &Records()
{
    static SqliteLearnerRecord embedded;
    return g_record ? *g_record : embedded;
}
