// Linked with one room's library whole: the link fails when the room calls into a room
// after it, which it does not link.
int main()
{
    return 0;
}
