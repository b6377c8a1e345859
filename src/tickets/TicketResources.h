#pragma once

// Registers the pictures of the ticket-check screens (banners, ticket marks, alert heads); safe to call
// more than once.
void loadTicketResources();
