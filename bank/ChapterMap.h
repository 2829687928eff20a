#pragma once
#include "AHelper/DriverHelper.h"

#include <QString>

// The chapters of a subject as its overview view lists them, by position
// (1-based): km1 positions 1..7, km4 positions 1..8.

// The overview view of the subject: "vb_km1_chapter_all" / "vb_km4_chapter_all".
QString ChapterOverviewView(bool km4);
// The chapter table at the position; nullptr outside the map.
const ChapterTable *ChapterAtPosition(bool km4, int position);
// ChapterID of a question appended to the chapter at the position: the
// position itself, 1 for the motorcycle chapters; 0 outside the map.
int ChapterIdAtPosition(bool km4, int position);
// Message for a position outside the map.
QString NoChapterMessage(int position);
