#pragma once
// For tests only: forgets the loaded table so that the next call loads it again, as the first
// call of a fresh process would. Texts handed out before become invalid.

void MuiResetForTesting();
