#pragma once
// The application's game-state word (CClientApplication::GetGameState, GetAppGameState).

enum GAME_STATE
{
    GAME_STATE_INTRO = 2,
    GAME_STATE_SELECT = 3,
    GAME_STATE_CREATE = 4,
    GAME_STATE_SELECT_OTHER = 5,
    GAME_STATE_LOADING = 6,
    GAME_STATE_FIELD = 7,
    GAME_STATE_SHOP = 8,
    GAME_STATE_CITY = 9,
    GAME_STATE_IMAGE_SEQUENCE = 10,
    GAME_STATE_QUIT = 11,
    GAME_STATE_FINALE = 12,
    GAME_STATE_CINEMA = 14,
    GAME_STATE_CLOSE = 15,
    GAME_STATE_CHANNEL_SELECT = 17,
};

// The states with a map: loading it, or playing on it.
constexpr bool IsMapGameState(int state)
{
    return state >= GAME_STATE_LOADING && state <= GAME_STATE_CITY;
}
