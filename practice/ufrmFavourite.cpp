/*
 * Favourite practice dialog: its body is only an explanatory text, and its run comes straight from
 * the current user and group.
 */
#include "practice/ufrmFavourite.h"
#include "practice/GroupQuestions.h"
#include "AHelper/DriverHelper.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TfrmFavourite::TfrmFavourite(QWidget *parent) : PracticeDialog(QStringLiteral("收藏练习"), QStringLiteral("frmFavourite"), parent)
{
    auto *group = new QGroupBox(QStringLiteral("说明"), this);
    auto *g = new QVBoxLayout(group);
    auto *text = new QLabel(QStringLiteral("【收藏练习】练习当前考生在本题库收藏的试题。\n\n"
                                           "  练习中点击题目下方的【收藏本题】收藏试题，再次点击取消收藏。\n\n"
                                           "  顺序练习按收藏的先后出题。"),
                            group);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    g->addWidget(text);
    body()->addWidget(group, 1);
}

PracticeRun TfrmFavourite::BuildRun(bool ordered)
{
    // The user id goes on as its string, and the ordered flag passes through unchanged.
    return FavouritesRun(CurrentUserID, CurrentCar, ordered);
}
