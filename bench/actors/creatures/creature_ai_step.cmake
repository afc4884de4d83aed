vantrel_add_bench(creature_ai_step DEPS actors)
