#pragma once
#include "practice/PracticeDialog.h"

// 收藏练习: the current examinee's favourite questions of the group, in the
// order they were added or at random.
class TfrmFavourite : public PracticeDialog
{
    Q_OBJECT
public:
    explicit TfrmFavourite(QWidget *parent = nullptr);

protected:
    PracticeRun BuildRun(bool ordered) override;
};
