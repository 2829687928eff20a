#pragma once
#include <QString>

// Markup of the outside quiz site whose saved question pages the upgrade
// parses; kept here, the one place that knows the site's addresses.
namespace QuizSite {

// "</a>" followed by the opening of a link to the site, through the
// address's trailing slash; it splits some question texts.
inline const QString kLinkPrefix = QStringLiteral("</a><a href=\"http://quiz.example/");
// The opening of an image tag on the site's image host, through "sblog/";
// what follows is the picture's file name.
inline const QString kImagePrefix = QStringLiteral("<img src=\"http://img.quiz.example/sblog/");

}  // namespace QuizSite
