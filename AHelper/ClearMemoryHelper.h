#pragma once

// Gives freed heap memory back to the system, keeping the resident size small.
void TrimWorkingSet();
