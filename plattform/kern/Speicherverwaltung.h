#pragma once
// How the process's heap treats the many small nodes of the lists.

namespace plattform {

// Call once at the start of the process, before the first node is allocated. Freed nodes
// then merge with free neighbours at once instead of waiting in per-size stacks; a list freed
// in an order unrelated to where its nodes lie (after sorting by name) leaves whole free
// stretches behind, and the next load lays out its nodes in file order again, so that walking
// the new list does not miss the cache at every node.
void SpeicherverwaltungEinstellen();

} // namespace plattform
