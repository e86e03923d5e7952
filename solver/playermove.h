#pragma once
// A move as the player makes it, in the table's pile numbers: what the solver answers with and what the
// hint shows.

// `Count` cards from pile `From` to pile `To`. A stock click is stock, waste, 1; a card to a foundation names
// the first foundation that takes it, as auto-play would choose. From == To puts the pile's top card back
// where it was: nothing moves, but the table tidies up as after every move (only ever the first move, from a
// position that was not tidy).
struct PlayerMove {
    int From = 0, To = 0, Count = 0;
    bool operator==(const PlayerMove&) const = default;
};
