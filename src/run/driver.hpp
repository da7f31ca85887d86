#pragma once
// The whole run: start-up, the four stages of the search, the closing.
void MAIN__();
